/*
 * Picks the English or Chinese form of image names and texts from m_nLanguage; any value other
 * than 1 counts as English.
 */
#include "shell/Localisation.h"

#include "platform/StringTable.h"

std::string Localisation::getLocalizeString(const std::string& fileName) const {
  if (m_nLanguage != 1) return fileName;
  // Cuts at the first dot: "menu.big.png" becomes "menu_ch.png". Without a dot the whole name is
  // kept, and ".png" gives an empty result.
  auto dot = fileName.find('.');
  std::string first = fileName.substr(0, dot);
  if (first.empty()) return {};
  return first + "_ch.png";
}

std::string Localisation::getLocalizeString1(const std::string& text) const {
  return m_nLanguage == 1 ? text + "_ch" : text;
}

std::string Localisation::getLocalizeString2(const std::string& key) const {
  return platform::StringTable::shared().localizedString(key, m_nLanguage == 1 ? "Chinese" : "English", "");
}
