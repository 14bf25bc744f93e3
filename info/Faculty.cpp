/*
 * Shows the drawn item Faculty_Comp through the shared content screen.
 */
#include "info/Faculty.h"

Faculty::Faculty()
    : ContentScreen("Faculty_Comp")
{
}
