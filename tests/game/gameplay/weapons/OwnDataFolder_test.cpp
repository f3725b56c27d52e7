// Every test of this binary keeps its saves in a folder of its own run.
#include "tests/support/OwnDataFolder.h"
