/*
 * Supplies one block of HTML text and the style it is set in; the base class keeps a copy of the
 * text and builds the field from it.
 */
#include "info/Highlight.h"

// The adjacent literals join into one string, so a paragraph split over two source lines needs its
// space before the closing quote, and a line ends only at "\n". As a constant pointer to a literal
// it is set before any constructor runs.
const char* const Highlight::myStr
    = "<b><font size=\"42\">Learning that lasts</font></b>\n"
      "Three days, four halls and more than a hundred talks, each chosen to be taken back to the ward and the surgery "
      "on Monday morning.\n"
      "<b><font size=\"42\">Plenary lectures in the Auditorium</font></b>\n"
      "Each morning opens in Hall A with a lecture by an invited speaker on a question that matters across the "
      "specialties.\n"
      "<b><font size=\"42\">Case-based sessions</font></b>\n"
      "Real cases from the hospitals of the region, discussed step by step by a panel and the hall.\n"
      "<b><font size=\"42\">Hands-on workshops</font></b>\n"
      "Point-of-care ultrasound, ECG reading and inhaler technique in small groups; places are limited, so sign up at "
      "the registration desk.\n"
      "<b><font size=\"42\">Meet-the-expert breakfasts</font></b>\n"
      "<b><font size=\"42\">Poster session</font></b>\n"
      "Thursday from 15:30 to 16:30 in the exhibition area, with the authors standing by their posters.\n"
      "<b><font size=\"42\">Debates on the new guidelines</font></b>\n"
      "Two speakers, one question, and a vote of the hall before and after they have made their case.\n"
      "<b><font size=\"42\">CME accreditation</font></b>\n"
      "Every session counts towards your continuing medical education; collect your certificate at the registration "
      "desk on Saturday.\n"
      "<b><font size=\"42\">Dinner at the Lanvale Harbour Hall</font></b>\n"
      "<b><font size=\"42\">Free Wi-Fi throughout the centre</font></b>\n"
      "<b><font size=\"42\">See you in Lanvale</font></b>";

// The style values follow the declaration order of TextStyle. Size 37 applies to the lines without
// a font tag, while headings bring their own 42; lines wrap at a width of 1000.
Highlight::Highlight()
    : ContentScreen({ 37, rt::TextFormat::Align::Left, 0x000000, 1000, rt::TextField::AutoSize::Left }, myStr)
{
}
