// The program's process-wide variables, all at once.
#pragma once

// Puts every process-wide variable back to the value a new process starts with. The tests run
// the program many times in one process, and the handles the variables hold die with the
// platform between runs; a variable added anywhere in the program gets its start value here too.
void ResetProgramState();
