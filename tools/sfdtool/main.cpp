// sfdtool: Sonafile's companion on the command line. It turns collections into CSV and CSV into
// collections, and tells whether the program will load a collection file.
#include "tools/sfdtool/commands.h"

int main(int argc, char** argv) { return sfdtool::Run(argc, argv); }
