// Turns the readable printer model sources (data/printers/*.txt) into driver files NAME.PRN.
//
//   make_printer_drivers OUTPUT_DIRECTORY SOURCE...
//
// A source holds one setting per line; "#" starts a comment:
//   name NAME            the DriverName, also the file name (at most 8 characters)
//   output N             1..6
//   paper-length N       1..255
//   left-margin N        0..255
//   perforation N        0..255
//   entry N CMD [CODE...] # what the codes do
//                        entry N (1..21) gets the three-character command CMD and up to nine
//                        decimal code bytes; the comment is required, so every code is explained.
//   char C V             CharTable entry C sends the byte V (the table is the identity otherwise)
// Entries not listed keep their default command, description and empty codes.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "printing/driver_record.h"

namespace {

struct SourceError {
  std::string message;
};

int ParseNumber(const std::string& word, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used);
  } catch (...) {
    used = 0;
  }
  if (used != word.size() || value < low || value > high) {
    throw SourceError{"\"" + word + "\" is not a number from " + std::to_string(low) + " to " +
                      std::to_string(high)};
  }
  return value;
}

std::string Stem(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.rfind('.'));
}

printing::PrinterDriver ReadSource(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SourceError{"cannot be read"};
  printing::PrinterDriver driver;
  printing::FillDefaultDriver(driver);
  bool named = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      const std::size_t hash = line.find('#');
      const bool commented =
          hash != std::string::npos && line.find_first_not_of(" \t#", hash) != std::string::npos;
      std::istringstream words(line.substr(0, hash));
      std::string key;
      if (!(words >> key)) continue;
      std::vector<std::string> values;
      for (std::string word; words >> word;) values.push_back(word);
      auto one = [&](int low, int high) {
        if (values.size() != 1) throw SourceError{key + " takes one value"};
        return static_cast<std::uint8_t>(ParseNumber(values[0], low, high));
      };
      if (key == "name") {
        if (values.size() != 1 || values[0].size() > 8)
          throw SourceError{"name takes one word of at most 8 characters"};
        driver.DriverName.assign(values[0]);
        named = true;
      } else if (key == "output") {
        driver.Output = one(1, 6);
      } else if (key == "paper-length") {
        driver.PaperLength = one(1, 255);
      } else if (key == "left-margin") {
        driver.LeftMargin = one(0, 255);
      } else if (key == "perforation") {
        driver.Perforation = one(0, 255);
      } else if (key == "entry") {
        if (values.size() < 2) throw SourceError{"entry needs a number and a command"};
        if (!commented) throw SourceError{"entry needs a comment saying what the codes do"};
        const int n = ParseNumber(values[0], 1, printing::ControlEntryCount);
        if (values[1].size() != 3) throw SourceError{"a command has three characters"};
        if (values.size() - 2 > static_cast<std::size_t>(printing::MaxControlCodes))
          throw SourceError{"at most nine codes"};
        printing::ControlEntry& entry = driver.Entry(n);
        entry.Command.assign(values[1]);
        std::fill(std::begin(entry.Codes), std::end(entry.Codes), 0);
        entry.CodeCount = static_cast<std::uint8_t>(values.size() - 2);
        for (std::size_t k = 2; k < values.size(); ++k)
          entry.Codes[k - 2] = static_cast<std::uint8_t>(ParseNumber(values[k], 0, 255));
      } else if (key == "char") {
        if (values.size() != 2) throw SourceError{"char takes a character and a byte"};
        driver.CharTable[ParseNumber(values[0], 0, 255)] =
            static_cast<std::uint8_t>(ParseNumber(values[1], 0, 255));
      } else {
        throw SourceError{"unknown setting \"" + key + "\""};
      }
    } catch (const SourceError& error) {
      throw SourceError{"line " + std::to_string(number) + ": " + error.message};
    }
  }
  if (!named) throw SourceError{"the name is missing"};
  if (driver.DriverName.str() != Stem(path))
    throw SourceError{"the name differs from the file name"};
  return driver;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_printer_drivers OUTPUT_DIRECTORY SOURCE...\n";
    return 2;
  }
  const std::string directory = argv[1];
  for (int i = 2; i < argc; ++i) {
    try {
      const printing::PrinterDriver driver = ReadSource(argv[i]);
      const std::string target = directory + "/" + driver.DriverName.str() + ".PRN";
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(&driver), sizeof driver);
      if (!out) throw SourceError{"cannot write " + target};
    } catch (const SourceError& error) {
      std::cerr << argv[i] << ": " << error.message << "\n";
      return 1;
    }
  }
  return 0;
}
