/*
 * Maps between language ids, locale codes and English names over one constant table, and picks an
 * id from the process environment. Detection reads a variable, strips the encoding and scans by
 * code; the name and code getters scan by id through a shared helper. Each scan starts at the top
 * and stops at the first hit, so row order decides between rows that share an id or a code, and
 * moving rows can change results. No result is cached: detection reads the environment again at
 * each call.
 */
#include "platform/Languages.h"

#include "platform/wxString.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// clang-format off
// id, code, English name: one row per language, in the table's fixed order.
constexpr TLanguageInfo kLanguageRows[] = {
    {2, "ab", "Abkhazian"},
    {3, "aa", "Afar"},
    {4, "af_ZA", "Afrikaans"},
    {5, "sq_AL", "Albanian"},
    {6, "am", "Amharic"},
    {7, "ar", "Arabic"},
    {8, "ar_DZ", "Arabic (Algeria)"},
    {9, "ar_BH", "Arabic (Bahrain)"},
    {10, "ar_EG", "Arabic (Egypt)"},
    {11, "ar_IQ", "Arabic (Iraq)"},
    {12, "ar_JO", "Arabic (Jordan)"},
    {13, "ar_KW", "Arabic (Kuwait)"},
    {14, "ar_LB", "Arabic (Lebanon)"},
    {15, "ar_LY", "Arabic (Libya)"},
    {16, "ar_MA", "Arabic (Morocco)"},
    {17, "ar_OM", "Arabic (Oman)"},
    {18, "ar_QA", "Arabic (Qatar)"},
    {19, "ar_SA", "Arabic (Saudi Arabia)"},
    {20, "ar_SD", "Arabic (Sudan)"},
    {21, "ar_SY", "Arabic (Syria)"},
    {22, "ar_TN", "Arabic (Tunisia)"},
    {23, "ar_AE", "Arabic (Uae)"},
    {24, "ar_YE", "Arabic (Yemen)"},
    {25, "hy", "Armenian"},
    {26, "as", "Assamese"},
    {27, "ast", "Asturian"},
    {28, "ay", "Aymara"},
    {29, "az", "Azeri"},
    {30, "az", "Azeri (Cyrillic)"},
    {31, "az", "Azeri (Latin)"},
    {32, "ba", "Bashkir"},
    {33, "eu_ES", "Basque"},
    {34, "be_BY", "Belarusian"},
    {35, "bn", "Bengali"},
    {36, "dz", "Bhutani"},
    {37, "bh", "Bihari"},
    {38, "bi", "Bislama"},
    {39, "bs", "Bosnian"},
    {40, "br", "Breton"},
    {41, "bg_BG", "Bulgarian"},
    {42, "my", "Burmese"},
    {43, "km", "Cambodian"},
    {44, "ca_ES", "Catalan"},
    {45, "zh_TW", "Chinese"},
    {46, "zh_CN", "Chinese (Simplified)"},
    {47, "zh_TW", "Chinese (Traditional)"},
    {48, "zh_HK", "Chinese (Hongkong)"},
    {49, "zh_MO", "Chinese (Macau)"},
    {50, "zh_SG", "Chinese (Singapore)"},
    {51, "zh_TW", "Chinese (Taiwan)"},
    {52, "co", "Corsican"},
    {53, "hr_HR", "Croatian"},
    {54, "cs_CZ", "Czech"},
    {55, "da_DK", "Danish"},
    {56, "nl_NL", "Dutch"},
    {57, "nl_BE", "Dutch (Belgian)"},
    {58, "en_GB", "English"},
    {59, "en_GB", "English (U.K.)"},
    {60, "en_US", "English (U.S.)"},
    {61, "en_AU", "English (Australia)"},
    {62, "en_BZ", "English (Belize)"},
    {63, "en_BW", "English (Botswana)"},
    {64, "en_CA", "English (Canada)"},
    {65, "en_CB", "English (Caribbean)"},
    {66, "en_DK", "English (Denmark)"},
    {67, "en_IE", "English (Eire)"},
    {68, "en_JM", "English (Jamaica)"},
    {69, "en_NZ", "English (New Zealand)"},
    {70, "en_PH", "English (Philippines)"},
    {71, "en_ZA", "English (South Africa)"},
    {72, "en_TT", "English (Trinidad)"},
    {73, "en_ZW", "English (Zimbabwe)"},
    {74, "eo", "Esperanto"},
    {75, "et_EE", "Estonian"},
    {76, "fo_FO", "Faeroese"},
    {77, "fa_IR", "Farsi"},
    {78, "fj", "Fiji"},
    {79, "fi_FI", "Finnish"},
    {80, "fr_FR", "French"},
    {81, "fr_BE", "French (Belgian)"},
    {82, "fr_CA", "French (Canadian)"},
    {83, "fr_LU", "French (Luxembourg)"},
    {84, "fr_MC", "French (Monaco)"},
    {85, "fr_CH", "French (Swiss)"},
    {86, "fy", "Frisian"},
    {87, "gl_ES", "Galician"},
    {88, "ka_GE", "Georgian"},
    {89, "de_DE", "German"},
    {90, "de_AT", "German (Austrian)"},
    {91, "de_BE", "German (Belgium)"},
    {92, "de_LI", "German (Liechtenstein)"},
    {93, "de_LU", "German (Luxembourg)"},
    {94, "de_CH", "German (Swiss)"},
    {95, "el_GR", "Greek"},
    {96, "kl_GL", "Greenlandic"},
    {97, "gn", "Guarani"},
    {98, "gu", "Gujarati"},
    {99, "ha", "Hausa"},
    {100, "he_IL", "Hebrew"},
    {101, "hi_IN", "Hindi"},
    {102, "hu_HU", "Hungarian"},
    {103, "is_IS", "Icelandic"},
    {104, "id_ID", "Indonesian"},
    {105, "ia", "Interlingua"},
    {106, "ie", "Interlingue"},
    {107, "iu", "Inuktitut"},
    {108, "ik", "Inupiak"},
    {109, "ga_IE", "Irish"},
    {110, "it_IT", "Italian"},
    {111, "it_CH", "Italian (Swiss)"},
    {112, "ja_JP", "Japanese"},
    {113, "jv", "Javanese"},
    {114, "kn", "Kannada"},
    {115, "ks", "Kashmiri"},
    {116, "ks_IN", "Kashmiri (India)"},
    {117, "kk", "Kazakh"},
    {118, "kw_GB", "Kernewek"},
    {119, "rw", "Kinyarwanda"},
    {120, "ky", "Kirghiz"},
    {121, "rn", "Kirundi"},
    {122, "", "Konkani"},
    {123, "ko_KR", "Korean"},
    {124, "ku_TR", "Kurdish"},
    {125, "lo", "Laothian"},
    {126, "la", "Latin"},
    {127, "lv_LV", "Latvian"},
    {128, "ln", "Lingala"},
    {129, "lt_LT", "Lithuanian"},
    {130, "mk_MK", "Macedonian"},
    {131, "mg", "Malagasy"},
    {132, "ms_MY", "Malay"},
    {133, "ml", "Malayalam"},
    {134, "ms_BN", "Malay (Brunei Darussalam)"},
    {135, "ms_MY", "Malay (Malaysia)"},
    {136, "mt_MT", "Maltese"},
    {137, "", "Manipuri"},
    {138, "mi", "Maori"},
    {139, "mr_IN", "Marathi"},
    {140, "mo", "Moldavian"},
    {141, "mn", "Mongolian"},
    {142, "na", "Nauru"},
    {143, "ne_NP", "Nepali"},
    {144, "ne_IN", "Nepali (India)"},
    {145, "nb_NO", "Norwegian (Bokmal)"},
    {146, "nn_NO", "Norwegian (Nynorsk)"},
    {147, "oc", "Occitan"},
    {148, "or", "Oriya"},
    {149, "om", "(Afan) Oromo"},
    {150, "ps", "Pashto, Pushto"},
    {151, "pl_PL", "Polish"},
    {152, "pt_PT", "Portuguese"},
    {153, "pt_BR", "Portuguese (Brazilian)"},
    {154, "pa", "Punjabi"},
    {155, "qu", "Quechua"},
    {156, "rm", "Rhaeto-Romance"},
    {157, "ro_RO", "Romanian"},
    {158, "ru_RU", "Russian"},
    {159, "ru_UA", "Russian (Ukraine)"},
    {160, "se_NO", "Northern Sami"},
    {161, "sm", "Samoan"},
    {162, "sg", "Sangho"},
    {163, "sa", "Sanskrit"},
    {164, "gd", "Scots Gaelic"},
    {165, "sr_RS", "Serbian"},
    {166, "sr_RS", "Serbian (Cyrillic)"},
    {167, "sr_RS@latin", "Serbian (Latin)"},
    {166, "sr_YU", "Serbian (Cyrillic)"},
    {167, "sr_YU@latin", "Serbian (Latin)"},
    {168, "sh", "Serbo-Croatian"},
    {169, "st", "Sesotho"},
    {170, "tn", "Setswana"},
    {171, "sn", "Shona"},
    {172, "sd", "Sindhi"},
    {173, "si", "Sinhalese"},
    {174, "ss", "Siswati"},
    {175, "sk_SK", "Slovak"},
    {176, "sl_SI", "Slovenian"},
    {177, "so", "Somali"},
    {178, "es_ES", "Spanish"},
    {179, "es_AR", "Spanish (Argentina)"},
    {180, "es_BO", "Spanish (Bolivia)"},
    {181, "es_CL", "Spanish (Chile)"},
    {182, "es_CO", "Spanish (Colombia)"},
    {183, "es_CR", "Spanish (Costa Rica)"},
    {184, "es_DO", "Spanish (Dominican republic)"},
    {185, "es_EC", "Spanish (Ecuador)"},
    {186, "es_SV", "Spanish (El Salvador)"},
    {187, "es_GT", "Spanish (Guatemala)"},
    {188, "es_HN", "Spanish (Honduras)"},
    {189, "es_MX", "Spanish (Mexican)"},
    {190, "es_ES", "Spanish (Modern)"},
    {191, "es_NI", "Spanish (Nicaragua)"},
    {192, "es_PA", "Spanish (Panama)"},
    {193, "es_PY", "Spanish (Paraguay)"},
    {194, "es_PE", "Spanish (Peru)"},
    {195, "es_PR", "Spanish (Puerto Rico)"},
    {196, "es_UY", "Spanish (Uruguay)"},
    {197, "es_US", "Spanish (U.S.)"},
    {198, "es_VE", "Spanish (Venezuela)"},
    {199, "su", "Sundanese"},
    {200, "sw_KE", "Swahili"},
    {201, "sv_SE", "Swedish"},
    {202, "sv_FI", "Swedish (Finland)"},
    {203, "tl_PH", "Tagalog"},
    {204, "tg", "Tajik"},
    {205, "ta", "Tamil"},
    {206, "tt", "Tatar"},
    {207, "te", "Telugu"},
    {208, "th_TH", "Thai"},
    {209, "bo", "Tibetan"},
    {210, "ti", "Tigrinya"},
    {211, "to", "Tonga"},
    {212, "ts", "Tsonga"},
    {213, "tr_TR", "Turkish"},
    {214, "tk", "Turkmen"},
    {215, "tw", "Twi"},
    {216, "ug", "Uighur"},
    {217, "uk_UA", "Ukrainian"},
    {218, "ur", "Urdu"},
    {219, "ur_IN", "Urdu (India)"},
    {220, "ur_PK", "Urdu (Pakistan)"},
    {221, "uz", "Uzbek"},
    {222, "uz", "Uzbek (Cyrillic)"},
    {223, "uz", "Uzbek (Latin)"},
    {224, "ca_ES@valencia", "Valencian (Southern Catalan)"},
    {225, "vi_VN", "Vietnamese"},
    {226, "vo", "Volapuk"},
    {227, "cy", "Welsh"},
    {228, "wo", "Wolof"},
    {229, "xh", "Xhosa"},
    {230, "yi", "Yiddish"},
    {231, "yo", "Yoruba"},
    {232, "za", "Zhuang"},
    {233, "zu", "Zulu"},
};
// clang-format on

static_assert(std::size(kLanguageRows) == 234);

// A scan is needed because an id does not give its row's position by one formula: the two repeated
// Serbian rows shift what follows them. Id 167 first stands at position 165 (id - 2), but id 168
// stands at position 168. For 166 the scan stops at "sr_RS" and never reaches "sr_YU".
const TLanguageInfo* FindLanguageRow(int id) {
    for (const TLanguageInfo& row : kLanguageRows) {
        // The pointer leads into the constant array, so it stays valid for the whole run and is
        // not the caller's to free.
        if (row.id == id) return &row;
    }
    return nullptr;
}

// An empty variable counts as unset: an empty code would otherwise match a
// row whose code is empty.
const char* ReadLanguageVariable(const char* name) {
    // The text belongs to the environment, and a later change of the variable may invalidate it;
    // the caller turns it into a string of its own before doing anything else.
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != 0) ? value : nullptr;
}

// Removes the text wherever it stands, not only at the end, so a modifier behind it survives:
// "sr_RS.UTF-8@latin" becomes "sr_RS@latin", which has a row. The match is exact in case and
// spelling; "de_DE.utf8" comes back unchanged. The parameter is a copy, so the caller's string is
// not touched.
std::string RemoveEncodingSuffix(std::string value) {
    const std::string suffix = ".UTF-8";
    // The search resumes where the erased text began, as the rest has moved up to that place. Each
    // pass shortens the string, so the loop ends. With "de_DE.UTF-8" it finds position 5, erases
    // six characters and leaves "de_DE".
    for (size_t at = value.find(suffix); at != std::string::npos; at = value.find(suffix, at))
        value.erase(at, suffix.size());
    return value;
}

} // namespace

// The span refers to the static array itself without copying it, so it may be kept for the whole
// run. Callers that walk it see both rows of a repeated id, unlike the lookups by id.
std::span<const TLanguageInfo> GetLanguageTable() {
    return kLanguageRows;
}

// The result 0 cannot be mistaken for a language, since the table's ids begin at 2.
int DetectUserLanguage() {
    const char* value = ReadLanguageVariable("LANGUAGE");
    // LANG is read only when the first variable gave nothing; a LANGUAGE value that matches no row
    // still ends in 0 without a look at LANG.
    if (value == nullptr) value = ReadLanguageVariable("LANG");
    if (value == nullptr) return 0;
    // The round trip through wide text drops bytes that are not UTF-8.
    std::string code = RemoveEncodingSuffix(wxString::ToUtf8(wxString::FromCStr(value)));
    // A value can become empty here although the variable was not, for instance when it held
    // nothing but the encoding. Without this check it would equal the code of a row that has none
    // and report that language.
    if (code.empty()) return 0;
    for (const TLanguageInfo& row : kLanguageRows) {
        // The whole code must be equal: "de" matches no row, while "de_DE" gives 89. Several rows
        // may share a code, and the first one wins: "zh_TW" gives 45, not 47 or 51, and "en_GB"
        // gives 58, not 59.
        if (code == row.code) return row.id;
    }
    return 0;
}

// Rows that share an id also share their name, so the choice of the first one makes no difference
// here; it does for the code.
wxString GetLanguageName(int id) {
    const TLanguageInfo* row = FindLanguageRow(id);
    return row ? wxString::FromCStr(row->name) : wxString();
}

// Takes an id as the table lists it, not a row's position: 89 gives "de_DE". An empty result does
// not prove the id unknown, because a row may have an empty code; the name tells the two apart.
// Passing the code through detection need not lead back to the same id: 47 gives "zh_TW", which is
// detected as 45.
wxString GetLanguageCodeByIndex(int id) {
    const TLanguageInfo* row = FindLanguageRow(id);
    return row ? wxString::FromCStr(row->code) : wxString();
}
