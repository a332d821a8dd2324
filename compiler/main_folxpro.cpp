// FOLXPRO: compiles the text profile into the compiled profile.
#include "compiler/folxpro_program.h"

int main(int argc, char** argv) { return folxpro::folxpro_main(argc, argv); }
