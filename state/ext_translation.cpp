// The extension translation table.
#include "state/ext_translation.h"

#include "state/trace.h"

// Fixed storage: rows stay at one address for the whole run, and only those below
// ext_translation_count hold entries.
std::array<ExtTranslation, ext_translation_capacity> ext_translation_table;
int16_t ext_translation_count = 0;

bool add_ext_translation(const std::string& pc_extension, const std::string& host_type, std::optional<int> binary) {
  TRACE_FUNC();
  // The negative test also protects the cast to size_t below, which would turn -1 into a huge
  // index.
  if (ext_translation_count < 0 || ext_translation_count >= ext_translation_capacity) return false;
  ExtTranslation& row = ext_translation_table[static_cast<size_t>(ext_translation_count)];
  row.pc_extension = pc_extension;
  row.host_type = host_type;
  if (binary) row.binary = static_cast<uint8_t>(*binary);
  ++ext_translation_count;
  return true;
}

void clear_ext_translations() {
  // Blanking the rows matters, because a later add without a binary value would otherwise inherit
  // a flag.
  ext_translation_table.fill(ExtTranslation{});
  ext_translation_count = 0;
}
