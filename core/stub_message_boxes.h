#pragma once
// Test control of the stand-in message boxes: the next answers of ask/ask_popup
// (27 once the queue is empty).
void stub_push_answer(int answer);
