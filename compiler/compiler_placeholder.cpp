// Gives the compiler library a source before the compiler exists.
namespace folxpro {
int compiler_version() { return 100; }
}
