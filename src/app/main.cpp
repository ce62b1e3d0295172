/*
 * Entry point: runs the game and returns its exit code.
 */
#include "app/application.h"

int main() {
    return runKelvarn();
}
