// FOLXPRO: compiles the text profile into the compiled profile.
#include <cstdio>

int main(int, char**) {
  std::puts("FOLXPRO Ver: 1.00");
  return 0;
}
