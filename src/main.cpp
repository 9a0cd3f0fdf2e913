#include "app/KestrovaApp.h"

#include <malloc.h>

int main(int argc, char* argv[])
{
    // The app's threads mostly wait. Each one that allocates would otherwise
    // get a malloc arena of its own, whose touched pages and free space stay
    // resident for the whole run; two arenas serve them all.
    mallopt(M_ARENA_MAX, 2);
    return KestrovaApp::run(argc, argv);
}
