/*
 * Checks a text queue with one built-in cursor, as used for entry histories. Its tests build a
 * queue, place the cursor, insert, delete or step, then compare the contents from head to tail and
 * the text under the cursor. An empty queue is a null handle: the first insertion creates the
 * queue, and deleting the last item or freeing the queue sets the handle back to null. The cursor
 * can also stand before the first or after the last item, and both places decide what the next
 * call does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/queue.h"

namespace {

// Follows the node links instead of calling q_next, so looking at the contents does not move the
// cursor under test.
std::vector<std::string> items(Queue q) {
  std::vector<std::string> out;
  if (!q) return out;
  for (QueueNode* n = q->head; n; n = n->next) out.push_back(q_text(n));
  return out;
}

Queue make(std::initializer_list<const char*> texts) {
  Queue q = nullptr;
  for (const char* t : texts) add_q(q, 1000, t);
  return q;
}

// Turns the null that q_current gives for a cursor off the items into a text that can be compared.
std::string cur(Queue q) {
  const char* c = q_current(q);
  return c ? c : "<none>";
}

using V = std::vector<std::string>;

TEST(Queue, EmptyQueueAnswersNothing) {
  Queue q = nullptr;
  EXPECT_EQ(q_count(q), 0);
  EXPECT_EQ(q_first(q), nullptr);
  EXPECT_EQ(q_next(q, 1), nullptr);
  EXPECT_EQ(cursor_fwd_circle(q), nullptr);
  EXPECT_FALSE(q_delete_current(q));
  EXPECT_EQ(q_drop_through_cursor(q), 0);
}

TEST(Queue, HistoryInsertion) {
  Queue q = nullptr;
  // An empty text is refused before a queue is created, so the handle stays null.
  EXPECT_EQ(add_q_unique(q, 10, ""), 0);
  EXPECT_EQ(q, nullptr);

  q = make({"A", "B", "C"});
  // 1 reports that the text was already there. The old B is taken out and added again at the tail,
  // the place of the newest entry.
  EXPECT_EQ(add_q_unique(q, 10, "B"), 1);
  EXPECT_EQ(items(q), (V{"A", "C", "B"}));
  EXPECT_EQ(cur(q), "B");

  // Exact comparison: case matters.
  EXPECT_EQ(add_q_unique(q, 10, "b"), 0);
  EXPECT_EQ(items(q), (V{"A", "C", "B", "b"}));
  q_free(q);

  q = make({"1", "2", "3"});
  // The limit of 3 is already reached, so the oldest item "1" makes room for "4".
  EXPECT_EQ(add_q_unique(q, 3, "4"), 0);
  EXPECT_EQ(items(q), (V{"2", "3", "4"}));
  EXPECT_EQ(q_count(q), 3);
  q_free(q);
  EXPECT_EQ(q, nullptr);
}

TEST(Queue, CircularBrowseWrapsBothWays) {
  Queue q = make({"old", "mid", "new"});
  q_last(q);
  EXPECT_EQ(std::string(cursor_bkwd_circle(q)), "mid");
  EXPECT_EQ(std::string(cursor_bkwd_circle(q)), "old");
  EXPECT_EQ(std::string(cursor_bkwd_circle(q)), "new");  // past the oldest: the newest
  EXPECT_EQ(std::string(cursor_fwd_circle(q)), "old");   // and back
  q_free(q);

  q = make({"only"});
  q_first(q);
  EXPECT_EQ(std::string(cursor_fwd_circle(q)), "only");
  EXPECT_EQ(std::string(cursor_bkwd_circle(q)), "only");
  q_free(q);
}

// Insert before/after at each cursor state: on an item, before the first, after the last.
TEST(Queue, InsertAtEachCursorState) {
  enum State { ON_B, BEFORE_FIRST, AFTER_LAST, ON_FIRST, ON_LAST };
  struct Row {
    State state;
    bool after;
    V expect;
  };
  // Off either end, before and after give the same order, since there is only one place to insert.
  const Row rows[] = {
      {ON_B, true, {"A", "B", "X", "C"}},         {ON_B, false, {"A", "X", "B", "C"}},
      {BEFORE_FIRST, true, {"X", "A", "B", "C"}}, {BEFORE_FIRST, false, {"X", "A", "B", "C"}},
      {AFTER_LAST, true, {"A", "B", "C", "X"}},   {AFTER_LAST, false, {"A", "B", "C", "X"}},
      {ON_FIRST, false, {"X", "A", "B", "C"}},    {ON_LAST, true, {"A", "B", "C", "X"}},
  };
  for (const auto& row : rows) {
    Queue q = make({"A", "B", "C"});
    switch (row.state) {
      case ON_B: q_first(q); q_next(q, 1); break;
      case BEFORE_FIRST: q_first(q); EXPECT_EQ(q_prev(q, 1), nullptr); break;
      case AFTER_LAST: q_last(q); EXPECT_EQ(q_next(q, 1), nullptr); break;
      case ON_FIRST: q_first(q); break;
      case ON_LAST: q_last(q); break;
    }
    // Length 2 is "X" with its terminating zero. The result is the new item count, 3 + 1.
    int n = row.after ? q_insert_after_cursor(q, "X", 2) : q_insert_before_cursor(q, "X", 2);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(items(q), row.expect) << int(row.state) << (row.after ? " after" : " before");
    EXPECT_EQ(cur(q), "X");
    // Neighbours of the cursor are consistent: a step each way and back.
    q_next(q, 1);
    // Where X is last, the step before this one left the queue, so this also checks the way back
    // from the end.
    q_prev(q, 1);
    EXPECT_EQ(cur(q), "X");
    q_free(q);
  }
  Queue empty = nullptr;
  EXPECT_EQ(q_insert_before_cursor(empty, "X", 2), 1);
  EXPECT_EQ(items(empty), (V{"X"}));
  q_free(empty);
}

TEST(Queue, DeleteWhileWalking) {
  Queue q = make({"a", "b", "c", "d"});
  std::vector<std::string> seen;
  for (const char* it = q_first(q); it; it = q_next(q, 1)) {
    std::string s = it;
    seen.push_back(s);
    // After deleting "b", the next q_next must give "c", not skip to "d"; deleting two neighbours
    // in a row shows this.
    if (s == "b" || s == "c") q_delete_current(q);
  }
  EXPECT_EQ(seen, (V{"a", "b", "c", "d"}));
  EXPECT_EQ(items(q), (V{"a", "d"}));
  q_free(q);

  q = make({"only"});
  q_first(q);
  EXPECT_TRUE(q_delete_current(q));
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(q_count(q), 0);
}

TEST(Queue, DeleteAfterTheEndMovesOntoTheTail) {
  Queue q = make({"a", "b"});
  q_last(q);
  q_next(q, 1);
  EXPECT_FALSE(q_delete_current(q));
  EXPECT_EQ(cur(q), "b");
  EXPECT_EQ(q_count(q), 2);
  q_free(q);
}

TEST(Queue, DropThroughCursor) {
  Queue q = make({"a", "b", "c"});
  q_first(q);
  // The result counts what is left: "a" goes, two stay.
  EXPECT_EQ(q_drop_through_cursor(q), 2);
  EXPECT_EQ(items(q), (V{"b", "c"}));
  EXPECT_EQ(cur(q), "<none>");
  EXPECT_EQ(std::string(q_next(q, 1)), "b");  // the cursor stood before the new head

  q_first(q);
  q_next(q, 1);
  EXPECT_EQ(q_drop_through_cursor(q), 0);  // on the last item: everything goes
  EXPECT_EQ(q, nullptr);
}

TEST(Queue, InsertQResetsTheCircularQueuesWhenFull) {
  circular_queue_2 = make({"z"});
  for (int i = 0; i < 3; ++i) insert_q(circular_queue_1, 3, "t" + std::to_string(i));
  EXPECT_EQ(items(circular_queue_1), (V{"t0", "t1", "t2"}));
  // Unlike add_q_unique, which drops the oldest item, a full queue is emptied here together with
  // circular_queue_2, and only the new text remains.
  insert_q(circular_queue_1, 3, "t3");
  EXPECT_EQ(items(circular_queue_1), (V{"t3"}));
  EXPECT_EQ(circular_queue_2, nullptr);
  q_free(circular_queue_1);
}

TEST(Queue, BinaryItemsKeepTheirLength) {
  Queue q = nullptr;
  const char bytes[] = {'a', '\0', 'b'};
  q_append(q, bytes, 3);
  q_first(q);
  EXPECT_EQ(q_current_length(q), 3);
  // The length is passed because building the string from the pointer alone would stop at the zero
  // after 'a'.
  EXPECT_EQ(std::string(q_current(q), 3), std::string(bytes, 3));
  q_free(q);
}

}  // namespace
