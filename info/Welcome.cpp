/*
 * Shows the drawn item Welcome_Comp through the shared content screen.
 */
#include "info/Welcome.h"

Welcome::Welcome()
    : ContentScreen("Welcome_Comp")
{
}
