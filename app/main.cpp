// fvstudio's entry. The core library's folder glob also picks this file up; only the program's
// build (which sees the Qt Widgets definitions) compiles the entry itself.
#ifdef QT_WIDGETS_LIB
#include "app/ui/MyApp.h"

int main(int argc, char** argv) { return RunFvStudio(argc, argv); }
#endif
