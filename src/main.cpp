#include "app/startup.h"

int main(int argc, char** argv) { return kv::runKavelto(argc, argv); }
