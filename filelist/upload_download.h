#pragma once
// Upload, download and packages.

// Fetches one host file whose name is typed: 0, the answer, or the status.
int get_mf_file_proc();
