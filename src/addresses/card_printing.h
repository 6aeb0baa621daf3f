#pragma once
// The card module's "Drucken" menu: a card as the form shows it, labels and address lists,
// for one card, all cards or the marked cards, in key order. Everything goes through the
// print engine line by line, so the driver's dot commands and character table apply. The
// card that was current before printing is current again afterwards.

#include "addresses/card_print_walk.h"

namespace addresses {

// The screen rectangle of the form that a printed card shows: the fields and the bottom
// frame line of the card window.
inline constexpr int CardImageLeft = 22, CardImageTop = 6, CardImageRight = 77, CardImageBottom = 23;
inline constexpr int CardImageFeed = 7;

// `PrintCardImage`: elite on, the form's rectangle, elite off, 7 empty lines.
void PrintCardImage();
// `PrintCards`: every chosen card shown on the form and printed as a card image.
void PrintCards(CardSelection selection);

// "Drucken" items 1 to 7: Karteikarte (eine), Etikett (eine), Adressenliste (alle),
// Karteikarten (alle), Liste (markierte), Karteikarten (markierte), Etiketten (markierte).
// Each item first tests its conditions (marks, printer ready).
void RunCardPrintMenuItem(int item);
// Puts the seven items into the card module's print hooks.
void InstallCardPrinting();

}  // namespace addresses
