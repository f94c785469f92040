// The separator from the locale: the C library's own decimal point for a
// generated locale, and the generated table for the others, which must agree
// with the C library wherever both answer. The locales come from
// make_test_locales.sh, through LOCPATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "locale_separator.h"
#include "replay_output.h"

namespace {

// The names /usr/share/i18n/SUPPORTED lists (first word of each line).
std::vector<std::string> LocalesDebian() {
    std::vector<std::string> noms;
    std::ifstream f("/usr/share/i18n/SUPPORTED");
    std::string ligne;
    while (std::getline(f, ligne)) {
        std::istringstream mots(ligne);
        std::string nom;
        if (ligne.empty() || ligne[0] == '#' || !(mots >> nom)) continue;
        noms.push_back(nom);
    }
    return noms;
}

class LocalesGenerees : public ::testing::Test {
protected:
    void SetUp() override {
        const char* locpath = std::getenv("LOCPATH");
        ASSERT_TRUE(locpath != nullptr && *locpath != '\0')
            << "run through ctest: the locales of make_test_locales.sh are found through LOCPATH";
    }
};

TEST_F(LocalesGenerees, TheCLibraryAnswersForAGeneratedLocale) {
    // Made-up locales whose decimal points no table has: only the C library
    // can know them. An ASCII character is taken; a byte outside ASCII (the
    // middle dot in ISO-8859-1) falls back to ".".
    EXPECT_EQ(calc::SeparateurDeLaBibliothequeC("xx_PV"), std::optional<char>(';'));
    EXPECT_EQ(calc::SeparateurPourLocale("xx_PV"), ';');
    EXPECT_EQ(calc::SeparateurDuTableau("xx_PV"), '.');
    EXPECT_EQ(calc::SeparateurDeLaBibliothequeC("xx_MD"), std::optional<char>('.'));
    EXPECT_EQ(calc::SeparateurPourLocale("xx_MD"), '.');
    // Pashto writes U+066B, two bytes in UTF-8: "." too.
    EXPECT_EQ(calc::SeparateurDeLaBibliothequeC("ps_AF"), std::optional<char>('.'));
    // Not generated: no answer from the C library, the table's instead.
    EXPECT_EQ(calc::SeparateurDeLaBibliothequeC("de_DE.UTF-8"), std::nullopt);
    EXPECT_EQ(calc::SeparateurPourLocale("de_DE.UTF-8"), ',');
    EXPECT_EQ(calc::SeparateurDeLaBibliothequeC("yy_ZZ"), std::nullopt);
    EXPECT_EQ(calc::SeparateurPourLocale("yy_ZZ"), '.');
}

TEST_F(LocalesGenerees, TableAgreesWithTheCLibraryOnEveryGeneratedLocale) {
    const std::vector<std::string> noms = LocalesDebian();
    ASSERT_EQ(noms.size(), 500u) << "Debian 12's locales package lists 500 locales";
    int comparees = 0;
    for (const std::string& nom : noms) {
        const std::optional<char> c = calc::SeparateurDeLaBibliothequeC(nom.c_str());
        if (!c) continue;
        ++comparees;
        EXPECT_EQ(calc::SeparateurDuTableau(nom.c_str()), *c) << nom;
        EXPECT_EQ(calc::SeparateurPourLocale(nom.c_str()), *c) << nom;
    }
    // C.UTF-8 is built in; the others come from make_test_locales.sh.
    EXPECT_GE(comparees, 15) << "fewer locales generated than make_test_locales.sh makes";
}

TEST_F(LocalesGenerees, WhatTheOldTableGotWrong) {
    // Full stop in the C library, a comma in the old table; and the other way round.
    for (const char* nom : {"af_ZA", "en_ZA", "hy_AM", "tk_TM", "uz_UZ"}) {
        EXPECT_EQ(calc::SeparateurDeLaBibliothequeC(nom), std::optional<char>('.')) << nom;
        EXPECT_EQ(calc::SeparateurDuTableau(nom), '.') << nom;
    }
    for (const char* nom : {"eo", "ff_SN", "ht_HT", "ku_TR"}) {
        EXPECT_EQ(calc::SeparateurDeLaBibliothequeC(nom), std::optional<char>(',')) << nom;
        EXPECT_EQ(calc::SeparateurDuTableau(nom), ',') << nom;
    }
}

TEST_F(LocalesGenerees, CalcReplayReadsTheSeparatorTheSameWay) {
    // Only the C library knows xx_PV's ";"; de_DE is not generated, the table says ",".
    const std::pair<const char*, const char*> cases[] = {
        {"LC_ALL=xx_PV", "0xcp-3"}, {"LC_ALL= LC_NUMERIC=xx_PV LANG=C", "0xcp-3"},
        {"LC_ALL=xx_MD", "<error>"},  {"LC_ALL=de_DE.UTF-8", "<error>"},
    };
    for (const auto& [environment, value] : cases) {
        const replay_json::ReplayRun run = replay_json::Replay("--number '1;5'", "", std::string("env ") + environment);
        ASSERT_EQ(run.exitCode, 0) << environment << ": " << run.err;
        const std::string got =
            run.out.find("\"error\"") != std::string::npos ? "<error>" : replay_json::Field(run.out, "value");
        EXPECT_EQ(got, value) << environment << ": " << run.out;
    }
    const replay_json::ReplayRun virgule = replay_json::Replay("--number '1,5'", "", "env LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(replay_json::Field(virgule.out, "value"), "0xcp-3") << virgule.out;
}

TEST(TableauDesSeparateurs, NameForms) {
    const std::pair<const char*, char> cases[] = {
        {"fr_FR.UTF-8", ','},   {"fr_FR@euro", ','},       {"fr_FR.ISO-8859-15@euro", ','},
        {"fr", ','},            {"de_CH.UTF-8", '.'},      {"de_LI", '.'},
        {"de", ','},            {"en", '.'},               {"sr_RS@latin", ','},
        {"be_BY@latin.UTF-8", ','}, {"ca_ES@valencia", ','}, {"nl_AW", ','},
        {"C", '.'},             {"POSIX", '.'},            {"", '.'},
        {"xx", '.'},            {"fr_XX", ','},            {"_FR", '.'},
    };
    for (const auto& [nom, separateur] : cases) EXPECT_EQ(calc::SeparateurDuTableau(nom), separateur) << nom;
    EXPECT_EQ(calc::SeparateurDuTableau(nullptr), '.');
}

}  // namespace
