// Line breaks inserted into a text so that no line is drawn wider than a pixel
// width in the current font.
#pragma once

#include <string>
#include <string_view>

// A line is broken after its last blank; a word longer than the line is cut
// only when `split_words` is true. The blank stays at the end of its line.
std::string str_wordwrap_width(std::string_view text, double width, std::string_view separator,
                               bool split_words);
// A numeric separator stands for "#".
std::string str_wordwrap_width(std::string_view text, double width, double separator,
                               bool split_words);
