/*
 * Keeps doubly linked lists of byte items with a cursor and builds the capped input histories on
 * them. The queue variable is the header pointer itself: adding creates the header when needed,
 * and deleting the last item or freeing the queue sets the variable back to null, so these
 * functions take it by reference. The cursor may also stand off the items, and then the stored
 * neighbours tell the moves and inserts where it is. The history functions append a
 * zero-terminated text, enforce the cap and leave the cursor on the newest item.
 */
#include "core/queue.h"

#include <new>

#include "core/message_boxes.h"
#include "state/trace.h"

Queue circular_queue_1 = nullptr;
Queue circular_queue_2 = nullptr;

namespace {

// A failed allocation of the node gives null, which the adding functions report as 0. A negative
// length is taken as 0.
QueueNode* make_node(const void* data, int length) {
  auto* n = new (std::nothrow) QueueNode;
  if (!n) return nullptr;
  n->length = length < 0 ? 0 : length;
  n->data.assign(static_cast<const char*>(data), static_cast<size_t>(n->length));
  return n;
}

// The neighbours are copied from n's links, so n must be linked in before this is called.
void set_cursor(QueueHeader* h, QueueNode* n) {
  h->cursor = n;
  h->cursor_prev = n ? n->prev : nullptr;
  h->cursor_next = n ? n->next : nullptr;
}

// Links n between a and b (either may be none) and counts it.
void link_between(QueueHeader* h, QueueNode* a, QueueNode* b, QueueNode* n) {
  n->prev = a;
  n->next = b;
  // A missing neighbour means that n is the new head or the new tail.
  if (a) a->next = n; else h->head = n;
  if (b) b->prev = n; else h->tail = n;
  ++h->count;
}

bool ensure_header(Queue& q) {
  if (!q) q = q_new_header();
  return q != nullptr;
}

void free_if_empty(Queue& q) {
  if (q && q->count <= 0) {
    delete q;
    q = nullptr;
  }
}

// The pointer leads into the node's own data and is good until that item is deleted. An empty item
// gives "", while null means no item.
const char* data_of(const QueueNode* n) { return n ? n->data.c_str() : nullptr; }

std::string as_item(const std::string& text) {
  std::string item = text;
  // The zero becomes part of the item and of its length; q_text cuts it off again.
  item.push_back('\0');
  return item;
}

}  // namespace

QueueHeader* q_new_header() { return new (std::nothrow) QueueHeader; }

int q_count(Queue q) { return q ? q->count : 0; }

const char* q_first(Queue q) {
  if (!q) return nullptr;
  q->cursor = q->head;
  q->cursor_prev = nullptr;
  q->cursor_next = q->head ? q->head->next : nullptr;
  return data_of(q->head);
}

const char* q_last(Queue q) {
  if (!q) return nullptr;
  q->cursor = q->tail;
  q->cursor_prev = q->tail ? q->tail->prev : nullptr;
  q->cursor_next = nullptr;
  return data_of(q->tail);
}

const char* q_next(Queue q, int n) {
  if (!q) return nullptr;
  for (int i = 0; i < n; ++i) {
    // On an item its own link is followed, because the stored copy may be out of date after an
    // append. The copy serves when the cursor stands off the items.
    QueueNode* next = q->cursor ? q->cursor->next : q->cursor_next;
    if (!next) {
      // Running off the end parks the cursor after the last item and skips the remaining steps;
      // q_prev then returns to the tail.
      q->cursor = nullptr;
      q->cursor_prev = q->tail;
      q->cursor_next = nullptr;
      return nullptr;
    }
    set_cursor(q, next);
  }
  return data_of(q->cursor);
}

const char* q_prev(Queue q, int n) {
  if (!q) return nullptr;
  for (int i = 0; i < n; ++i) {
    QueueNode* prev = q->cursor ? q->cursor->prev : q->cursor_prev;
    if (!prev) {
      // Parks the cursor before the first item, from where q_next leads to the head.
      q->cursor = nullptr;
      q->cursor_prev = nullptr;
      q->cursor_next = q->head;
      return nullptr;
    }
    set_cursor(q, prev);
  }
  return data_of(q->cursor);
}

const char* q_current(Queue q) { return q ? data_of(q->cursor) : nullptr; }
int q_current_length(Queue q) { return (q && q->cursor) ? q->cursor->length : 0; }

// Answers the new count, or 0 on failure, and leaves the cursor where it was.
int q_append(Queue& q, const void* data, int length) {
  bool was_empty = q == nullptr;
  if (!ensure_header(q)) return 0;
  QueueNode* n = make_node(data, length);
  if (!n) {
    // A header made just for this call is not left behind without items.
    if (was_empty) free_if_empty(q);
    return 0;
  }
  link_between(q, q->tail, nullptr, n);
  return q->count;
}

int q_insert_after_cursor(Queue& q, const void* data, int length) {
  bool was_empty = q == nullptr;
  if (!ensure_header(q)) return 0;
  QueueNode* n = make_node(data, length);
  if (!n) {
    if (was_empty) free_if_empty(q);
    return 0;
  }
  if (q->count == 0) {
    link_between(q, nullptr, nullptr, n);
  } else if (q->cursor) {
    link_between(q, q->cursor, q->cursor->next, n);
  } else if (q->cursor_prev == nullptr) {
    // Before the first item: the new one becomes the head.
    link_between(q, nullptr, q->head, n);
  } else {
    // After the last item: at the tail.
    link_between(q, q->tail, nullptr, n);
  }
  // The cursor moves onto the new item, so repeated calls keep their order: after A, inserting B
  // and then C gives A B C.
  set_cursor(q, n);
  return q->count;
}

int q_insert_before_cursor(Queue& q, const void* data, int length) {
  bool was_empty = q == nullptr;
  if (!ensure_header(q)) return 0;
  QueueNode* n = make_node(data, length);
  if (!n) {
    if (was_empty) free_if_empty(q);
    return 0;
  }
  if (q->count == 0) {
    link_between(q, nullptr, nullptr, n);
  } else if (q->cursor) {
    link_between(q, q->cursor->prev, q->cursor, n);
  } else if (q->cursor_next == nullptr && q->cursor_prev != nullptr) {
    // After the last item: at the tail.
    link_between(q, q->tail, nullptr, n);
  } else {
    link_between(q, nullptr, q->head, n);
  }
  // Repeated calls come out reversed: before C, inserting B and then A gives A B C.
  set_cursor(q, n);
  return q->count;
}

bool q_delete_current(Queue& q) {
  if (!q) return false;
  QueueNode* n = q->cursor;
  if (!n) {
    // After the end: the cursor moves onto the tail, nothing is deleted.
    if (q->cursor_prev) set_cursor(q, q->tail);
    return false;
  }
  QueueNode* prev = n->prev;
  QueueNode* next = n->next;
  if (prev) prev->next = next; else q->head = next;
  if (next) next->prev = prev; else q->tail = prev;
  --q->count;
  delete n;
  // The cursor stays in the gap: after B is deleted from A B C, q_next gives C and q_prev gives A.
  // Deleting the last item frees the header and sets q to null.
  q->cursor = nullptr;
  q->cursor_prev = prev;
  q->cursor_next = next;
  free_if_empty(q);
  return true;
}

int q_drop_through_cursor(Queue& q) {
  if (!q) return 0;
  QueueNode* stop = q->cursor;
  // Without a cursor item, or with the cursor on the tail, the whole queue goes and q becomes
  // null. Past this test an item remains behind stop, so n is not null after the loop.
  if (!stop || stop == q->tail) {
    q_free(q);
    return 0;
  }
  QueueNode* n = q->head;
  while (n) {
    QueueNode* next = n->next;
    delete n;
    --q->count;
    if (n == stop) {
      n = next;
      break;
    }
    n = next;
  }
  q->head = n;
  n->prev = nullptr;
  q->cursor = nullptr;
  q->cursor_prev = nullptr;
  q->cursor_next = n;
  return q->count;
}

void q_free_chain(QueueHeader* h, QueueNode* first, int direction) {
  while (first) {
    // The link is read before its node is deleted.
    QueueNode* following = direction == 0 ? first->next : first->prev;
    delete first;
    if (h) --h->count;
    first = following;
  }
}

void q_free(Queue& q) {
  if (!q) return;
  q_free_chain(q, q->head, 0);
  delete q;
  q = nullptr;
}

const char* cursor_fwd_circle(Queue q) {
  if (!q || q->count == 0) return nullptr;
  const char* item = q_next(q, 1);
  // A step past the end gives null, and the walk starts again at the first item.
  return item ? item : q_first(q);
}

const char* cursor_bkwd_circle(Queue q) {
  if (!q || q->count == 0) return nullptr;
  const char* item = q_prev(q, 1);
  return item ? item : q_last(q);
}

// With a cap of 3, adding A to A B C gives B C A and answers 1; adding D then gives C A D and
// answers 0. An empty text changes nothing.
int add_q_unique(Queue& q, int cap, const std::string& text) {
  TRACE_FUNC();
  if (text.empty()) return 0;
  int found = 0;
  if (q) {
    for (QueueNode* n = q->head; n; n = n->next) {
      if (q_text(n) == text) {
        set_cursor(q, n);
        // This frees n, and the header too if it was the only item, so the loop must end here;
        // q_append makes a new header when needed.
        q_delete_current(q);
        found = 1;
        break;
      }
    }
  }
  std::string item = as_item(text);
  if (!q_append(q, item.data(), static_cast<int>(item.size()))) return found;
  if (q->count > cap) {
    // The head is the oldest entry; with the cursor on it, exactly that one is dropped.
    q_first(q);
    q_drop_through_cursor(q);
  }
  q_last(q);
  return found;
}

// Unlike add_q_unique it keeps duplicates and empty texts.
int add_q(Queue& q, int cap, const std::string& text) {
  TRACE_FUNC();
  std::string item = as_item(text);
  if (!q_append(q, item.data(), static_cast<int>(item.size()))) return 0;
  if (q->count > cap) {
    q_first(q);
    q_drop_through_cursor(q);
  }
  q_last(q);
  return 0;
}

// Overflow does not drop the oldest item here: it shows a message and empties both circular
// queues.
int insert_q(Queue& q, int cap, const std::string& text) {
  TRACE_FUNC();
  std::string item = as_item(text);
  int count = q_insert_after_cursor(q, item.data(), static_cast<int>(item.size()));
  if (count > cap) {
    say_time_cleanup("BEFORE Circular Queue Maxed Out!  Must reset to continue! ", 2000);
    q_free(circular_queue_1);
    q_free(circular_queue_2);
    // q may have been one of the two: it is then empty and gets the text alone.
    q_insert_after_cursor(q, item.data(), static_cast<int>(item.size()));
  }
  return 0;
}

std::string q_text(const QueueNode* n) {
  if (!n) return {};
  const std::string& d = n->data;
  size_t end = d.find('\0');
  return end == std::string::npos ? d : d.substr(0, end);
}
