#include "host/help_format.h"

#include <algorithm>
#include <sstream>

namespace host {
namespace {

constexpr size_t kUnknownWidth = 80;
constexpr size_t kNarrowest = 40;
// Where the text of an option starts; a longer name puts its text on the next line.
constexpr size_t kTextColumn = 24;
constexpr size_t kNameIndent = 2;

class Formatter : public CLI::Formatter {
 public:
  explicit Formatter(size_t width) : width_(width) {}

  std::string make_description(const CLI::App* app) const override {
    const std::string text = app->get_description();
    return text.empty() ? "" : Wrap(text, width_, 0) + "\n\n";
  }

  std::string make_footer(const CLI::App* app) const override {
    const std::string text = app->get_footer();
    return text.empty() ? "" : Wrap(text, width_, 0) + "\n";
  }

  std::string make_option(const CLI::Option* opt, bool is_positional) const override {
    std::string name = std::string(kNameIndent, ' ') + make_option_name(opt, is_positional);
    if (is_positional) {
      name += "...";
    } else if (opt->get_type_size() != 0 && !opt->get_type_name().empty()) {
      name += " " + opt->get_type_name();
    }
    // The name stands in the indent of the text's first line when it leaves a gap of
    // two spaces there, else on a line of its own.
    std::string text = Wrap(opt->get_description(), width_, kTextColumn) + "\n";
    if (name.size() + 2 <= kTextColumn) {
      text.replace(0, name.size(), name);
    } else {
      text = name + "\n" + text;
    }
    if (!opt->get_needs().empty()) {
      std::string needs = "needs";
      for (const CLI::Option* other : opt->get_needs()) needs += " " + other->get_name();
      text += Wrap(needs, width_, kTextColumn) + "\n";
    }
    return text;
  }

  std::string make_option_name(const CLI::Option* opt, bool is_positional) const override {
    if (is_positional) return opt->get_name(true, false);
    // "-h, --help" rather than CLI11's "-h,--help".
    std::string names = opt->get_name(false, true);
    for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2)) names.insert(at + 1, " ");
    return names;
  }

 private:
  size_t width_;
};

}  // namespace

std::string Wrap(const std::string& text, size_t width, size_t indent) {
  std::string out;
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool first_line = true;
  while (std::getline(paragraphs, paragraph)) {
    if (!first_line) out += "\n";
    std::istringstream words(paragraph);
    std::string word;
    size_t column = 0;
    bool line_empty = true;
    const auto start_line = [&] {
      out += std::string(indent, ' ');
      column = indent;
      line_empty = true;
      first_line = false;
    };
    start_line();
    while (words >> word) {
      if (!line_empty && column + 1 + word.size() > width) {
        out += "\n";
        start_line();
      }
      if (!line_empty) {
        out += ' ';
        ++column;
      }
      out += word;
      column += word.size();
      line_empty = false;
    }
    // A line of nothing but its indent is left without trailing spaces.
    if (line_empty) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
    }
  }
  return out;
}

std::shared_ptr<CLI::Formatter> HelpFormatter(int columns) {
  const size_t width = columns <= 0 ? kUnknownWidth : std::max(kNarrowest, static_cast<size_t>(columns));
  auto formatter = std::make_shared<Formatter>(width);
  formatter->label("Positionals", "Arguments");
  return formatter;
}

}  // namespace host
