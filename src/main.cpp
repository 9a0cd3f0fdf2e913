#include "app/KestrovaApp.h"

int main(int argc, char* argv[])
{
    return KestrovaApp::run(argc, argv);
}
