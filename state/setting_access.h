#pragma once
// Reading and writing any setting by its id, for code that walks settings as
// data (the option list, the profile writer).
#include <cstdint>
#include <string>

int16_t get_numeric_setting(int id);
void set_numeric_setting(int id, int16_t value);
// False when the text setting holds no text (none), as opposed to "".
bool get_text_setting(int id, std::string& value);
void set_text_setting(int id, const std::string& value);
void set_text_setting_none(int id);
// The colour of colour field k (0..99; setting id 118 + k).
int16_t get_color_field(int field);
void set_color_field(int field, int16_t colour);
