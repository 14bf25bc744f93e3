/*
 * Supplies the about text and its text settings to ContentScreen, which this class extends without
 * adding behaviour of its own.
 */
#include "info/About.h"

// The compiler joins the adjacent literals with nothing between them, so a piece that ends between
// words must keep its trailing space: without it, "city " and "of" would become "cityof". Tags may
// open in one piece and close in a later one, so check the pairs across pieces when editing.
// Attributes use single quotes, which need no escaping inside a C++ literal.
const char* const About::myString
    = "Every October the medical community of the region gathers in <font color='#3b5999'><b>Lanvale, the harbour city "
      "of the north</b></font> for three days of lectures, debates and hands-on workshops. "
      "Its old shipyards have become a quarter of museums, cafes and parks, with the Lanvale Congress Centre at its "
      "heart. "
      "The meeting brings together physicians, nurses, pharmacists and researchers who want to keep their knowledge of "
      "internal medicine up to date. "
      "It is organised by the <font color='#3b5999'><b>Morvil Society of Internal Medicine (MSIM)</b></font>, which "
      "was founded in 1962 and today counts more than four thousand members. "
      "This year the society welcomes you to <font color='#3b5999'><b>Morvil Lanvale 2017</b></font>, its fifty-fifth "
      "annual conference on continuing medical education. "
      "The programme runs in four halls and covers cardiology, diabetes and metabolism, infectious diseases, "
      "nephrology, neurology, oncology, paediatrics and respiratory medicine. "
      "It is prepared together with <font color='#3b5999'><b>the International Forum for Clinical Education (IFCE), "
      "the Baltic Union of Physicians (BUP), the Northern Medical Alliance (NMA) and the World Council of Internal "
      "Medicine Societies (WCIMS)</b></font>, whose members chair many of the sessions. "
      "Every session is accredited for continuing medical education, and certificates can be collected at the "
      "registration desk on the last day. "
      "Between sessions, the exhibition and the poster area offer room to meet colleagues. "
      "Above all, the conference helps its participants bring the best current evidence to their patients, and this "
      "year it turns to the prevention and care of <font color='#3b5999'><b>chronic non-communicable "
      "diseases.</b></font>";

// The base constructor receives myString before any member of About could be set up. That works
// because the pointer is static and initialised from a constant, so it is ready before any object
// is built.
About::About()
    : ContentScreen({ 35, rt::TextFormat::Align::Justify, 0x4A4A4A, 960, rt::TextField::AutoSize::Center }, myString)
{
}
