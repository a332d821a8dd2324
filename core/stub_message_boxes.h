#pragma once
// Test control of the message boxes: answers queued here are taken, in
// order, by the next waits for the user instead of a key: ask and
// ask_popup (the answer 1, 0 or 27), the key waits of message_popup and
// the any-key prompts (the answer as the key code), and notify. With the
// queue empty every wait reads keys. clear_shown_messages empties it.
void stub_push_answer(int answer);
