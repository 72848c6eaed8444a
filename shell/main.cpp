// The process entry of Sonafile: the platform starts the program's WinMain on a host.
#include "platform_runtime.h"
#include "resources/resources.h"
#include "win16.h"

int main(int argc, char** argv) { return platform::RunProgram(argc, argv, {WinMain, &SonafileResources, "SONAFILE"}); }
