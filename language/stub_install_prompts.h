#pragma once
// Stand-ins for what the installation dialogue and the profile writer need
// from parts that are not built yet: the path prompt with history, the
// message-line place and the any-key prompts of the message boxes, and the
// directory services of the drive layer. Each has the signature the real one
// will have; tests steer the prompt through stub_push_prompt.
#include <cstdint>
#include <string>
#include <vector>

#include "core/queue.h"

// The prompt with history: 1 accepted (buffer holds the text) or 27.
int get_destination_req(const std::string& message, std::string& buffer, Queue& queue, int wide_set, int allow_empty,
                        int placement, int echo);

// Where the message line of the current screen layout starts.
extern int16_t message_row;
extern int16_t message_column;
// The background colour of the message-line prompts (blue).
inline constexpr int message_back = 1;

// The any-key prompts; both answer the key pressed.
int wait_key_entry_exact_line(int back, int row, int end);
int wait_key_entry_stop_exact_line(int back, int row);

// Drive and path services: 0 an existing directory, 1 not one, 2 drive not ready.
int IsDirectory(const std::string& path);
// 0 every level exists or was made, 1 a level exists and is not a directory,
// 2 a level cannot be made.
int MakeDirectory(const std::string& path);
// Makes a path current: 0 done, else a failure code.
int set_path(std::string& path, int report);

// Test control: the next answers of get_destination_req (status 1 takes the
// text, 27 cancels). With none queued the prompt accepts its offered text.
void stub_push_prompt(int status, const std::string& text);
// The prompt texts asked so far, and the paths made current.
std::vector<std::string> stub_prompts_asked();
std::vector<std::string> stub_paths_set();
void stub_clear_prompts();
