// The shell's tests record message boxes the same way as the core's.
#include "../core/program_test_support.cpp"
