// The link guard's program: it only has to link (see CMakeLists.txt).
int main() { return 0; }
