// The program's entry: the start-up sequence.
#include "app/startup.h"

int main(int argc, char **argv) { return RunProgram(argc, argv); }
