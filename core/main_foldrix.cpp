// FOLDRIX: the directory-tree and file manager.
#include <cstdio>

int main(int, char**) {
  std::puts("FOLDRIX Ver: 1.00");
  return 0;
}
