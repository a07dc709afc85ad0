#pragma once
// Card mode: `dotkiln CARD`, a card dropped on the program. Every font type
// of the card, made with the input kit that goes with the program, into the
// folder "<card stem>-fonts" beside the card.
#include <string>

#include "pipeline/card_fonts.hpp"
#include "glyphs/system_card.hpp"

namespace dotkiln {

// The card image, read whole: a file far larger than any card (a CD image
// given by mistake, a device without end) is an error stop with the size it
// has. It is opened once: a FIFO opened again would wait for a writer that
// is gone. `option` is the one that gave it ("-image"), empty for a card
// given alone.
Bytes read_card_image(const std::string& path, const std::string& option);

// The input kit in `folder` as `configuration`, one of the kit's
// configurations there, names it: each input it names, read from `folder`
// with the limits of the run's own, and the font version it gives. Any
// failure is a fatal stop.
CardKit read_kit(const std::string& folder, const std::string& configuration);

// The folder card mode writes the fonts of `card` into: beside it, named
// after the card's file name without its last extension, "mycard-fonts".
std::string fonts_folder_of(const std::string& card);

// The whole of card mode. The folder is card mode's own: it holds nothing
// but the fonts a run on this card writes, which the next run replaces;
// anything else there, a link, or a folder that is a file stops the run
// before anything is written. Stops are thrown as in conversion_run.
void card_mode_run(const std::string& card);

}  // namespace dotkiln
