#pragma once
// The queue: a doubly linked list of variable-length byte items with a
// cursor in its header. A queue variable is a pointer to the header; null is
// the empty queue. Used for input histories, tag and backup lists and more.
#include <cstdint>
#include <string>

struct QueueNode {
  int32_t length = 0;  // data bytes (a text item counts its terminating zero)
  QueueNode* next = nullptr;
  QueueNode* prev = nullptr;
  std::string data;    // exactly `length` bytes
};

struct QueueHeader {
  int32_t count = 0;
  QueueNode* head = nullptr;
  QueueNode* tail = nullptr;
  QueueNode* cursor = nullptr;       // none: before the first or after the last item
  QueueNode* cursor_prev = nullptr;  // the item before the cursor position
  QueueNode* cursor_next = nullptr;  // the item after the cursor position
};

using Queue = QueueHeader*;

QueueHeader* q_new_header();
int q_count(Queue q);
const char* q_first(Queue q);
const char* q_last(Queue q);
const char* q_next(Queue q, int n);
const char* q_prev(Queue q, int n);
const char* q_current(Queue q);
// Length of the cursor's item, 0 without one.
int q_current_length(Queue q);
int q_append(Queue& q, const void* data, int length);
int q_insert_after_cursor(Queue& q, const void* data, int length);
int q_insert_before_cursor(Queue& q, const void* data, int length);
// Unlinks and frees the cursor's item. Answers whether an item was deleted.
bool q_delete_current(Queue& q);
int q_drop_through_cursor(Queue& q);
void q_free(Queue& q);
// Frees the chain from node following next (direction 0) or prev (1).
void q_free_chain(QueueHeader* h, QueueNode* first, int direction);
const char* cursor_fwd_circle(Queue q);
const char* cursor_bkwd_circle(Queue q);

// History insertion: 1 when an equal text was already there, else 0.
int add_q_unique(Queue& q, int cap, const std::string& text);
int add_q(Queue& q, int cap, const std::string& text);
int insert_q(Queue& q, int cap, const std::string& text);

// The two queues that insert_q resets when one overflows.
extern Queue circular_queue_1;
extern Queue circular_queue_2;

// The items of a queue from head to tail as texts (without the terminating zero).
std::string q_text(const QueueNode* n);
