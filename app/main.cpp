// fvstudio's entry: everything from binding the resource library to the message loop is MyApp's.
#include "app/ui/MyApp.h"

int main(int argc, char** argv) { return RunFvStudio(argc, argv); }
