#pragma once
// The few texts and image names that the options screen and the store tabs
// localise: English (0), the only language ever set, or Chinese (1).
#include <string>

class Localisation {
 public:
  void loadDefaultLanguage() { m_nLanguage = 0; }
  // An image file name: "<first part>_ch.png" in Chinese, empty with no first part.
  std::string getLocalizeString(const std::string& fileName) const;
  std::string getLocalizeString1(const std::string& text) const;
  // The string table's text for the key, the key itself when missing.
  std::string getLocalizeString2(const std::string& key) const;

  int m_nLanguage = 0;
};
