/*
 * Hands the process arguments to VLMain and returns its result as the exit code.
 */
#include "VLProcessEntry.h"

int main(int argc, char** argv)
{
    return VLMain(argc, argv);
}
