#pragma once
#include <string>
// Upload, download and packages.

// Fetches one host file whose name is typed: 0, the answer, or the status.
int get_mf_file_proc();

// One item of UPLOAD: the confirmation's answer or the transfer status.
int upload(int item, const std::string& confirm_verb, int mode, std::string* line);
// One item of DOWNLOAD: 0, 27, or the confirmation's answer.
int download(int item, int package_follow_up, const std::string& confirm_verb, int mode, std::string* line);
// A whole batch of SUPER ALMCOPY transfers.
int upload_download_proc(int function_number, int window_type);
