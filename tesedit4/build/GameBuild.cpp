/*
 * Builds a game's data: packs the resources that the build rules select into containers, stores
 * the project itself in the main one, writes them all and calls the platform exporter.
 * BuildGameData resets the shared progress and name state, gives the work to one GameBuildRun and
 * closes the report after it. The order inside Run matters: scaling comes before packing,
 * rewritten texts and the container list are set before StoreProject saves the project, and the
 * main container is written last. The project under root is changed in place, so it holds the
 * build's values afterwards.
 */
#include "build/GameBuild.h"
#include "build/OutsideFiles.h"

#include "build/BuildProgress.h"
#include "build/ContainerMap.h"
#include "build/ContainerNames.h"
#include "build/FieldTexts.h"
#include "build/PictureConversion.h"
#include "build/PlatformExporter.h"
#include "build/PlayerConfigFile.h"
#include "build/ResolutionScaling.h"
#include "build/ResourcePacking.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/TTesObjFilter.h"
#include "files/ContainerPasswords.h"
#include "files/ProjectFiles.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TDir.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <map>

namespace {

wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// Everything one build holds; freed when the build returns.
class GameBuildRun {
public:
    GameBuildRun(BuildContext& context, TTessarline* root, const wxString& outputFile, bool webp,
                 bool keepJpeg)
        : context(context), root(root), game(root->GetGameObject()), outputFile(outputFile),
          containers(outputFile), convertWebp(webp), keepJpeg(keepJpeg) {}

    bool Run(PlatformExporter* exporter, const wxString& reservedText, BuildTargetSize target);

private:
    BuildContext& context;
    TTessarline* root;
    TTesObjRef game;
    wxString outputFile;
    // Owns the containers and their buffers, so the plain TComposedFile pointers used by the
    // methods below are good only while this run exists.
    ContainerMap containers;
    // One map serves the rules, the rewritten texts, the plugins and the additional folders, which
    // lets a later step see what an earlier one packed.
    FileEntryMap entries;
    std::map<int32_t, std::string> languages;
    // The pattern of the last rule that ran to its end. Run looks up the main container by this
    // text, so it has to equal a container's name.
    std::string mainName = "Main.tes";
    float ratioX = 1.0f;
    float ratioY = 1.0f;
    bool convertWebp;
    bool keepJpeg;

    bool OpenReport();
    bool Stop(const wxString& message);
    bool Cancelled();
    bool Scale(BuildTargetSize target);
    void CollectLanguages();
    void RunRule(size_t index, const std::string& rule);
    bool RewriteTexts(int32_t table, int32_t field, int32_t command, TComposedFile& main);
    void PackPlugins(TComposedFile& main);
    void PackPlugin(TTesObjRef& plugin, TComposedFile& main);
    void AddFolders(TComposedFile& main);
    std::vector<std::pair<std::string, TComposedFile*>> WrittenOrder(TComposedFile* main);
    bool NameOutsideFiles(const std::vector<std::pair<std::string, TComposedFile*>>& order);
    void ListContainers(const std::vector<std::pair<std::string, TComposedFile*>>& order);
    bool StoreProject(TComposedFile& main, const wxString& reservedText);
    bool WriteContainers(const std::vector<std::pair<std::string, TComposedFile*>>& order);
    void WriteReportContainers();
    bool Finish(PlatformExporter* exporter);
};

bool GameBuildRun::OpenReport() {
    wxString folder = GetPathDirectory(outputFile);
    if (!folder.IsEmpty() && !DirExists(folder)) MakeDirectories(folder);
    wxString path = outputFile;
    wxFileName::SetFullName(path, wxString(L"report.txt"));
    // Opening with "wb" empties a report left by an earlier build and keeps the CR LF of the lines
    // exactly as they are written.
    context.report = std::fopen(path.ToUtf8().c_str(), "wb");
    SetBuildReport(context.report);
    return context.report != nullptr;
}

// Ends the build on a fault: NoteBuildFault keeps the message for context.failure, and the
// finished event is posted here. It returns false so that Run can leave with its result; nothing
// more should be posted after it.
bool GameBuildRun::Stop(const wxString& message) {
    if (GetLogLevel() >= 0) Log(0, L"%ls", message.wc_str());
    NoteBuildFault(message);
    PostBuildMessage(message);
    PostBuildFinished();
    return false;
}

// Posts the cancelled event each time it finds a cancel, so a caller must return at once on true,
// or the dialog would be told twice. Code that only wants to know asks BuildWasCancelled.
bool GameBuildRun::Cancelled() {
    if (!BuildWasCancelled()) return false;
    PostBuildCancelled();
    return true;
}

// Resizes the project's geometry to the target and keeps the ratios for the packing. False means
// only that the build was cancelled and the event is already posted; a case with nothing to scale
// returns true.
bool GameBuildRun::Scale(BuildTargetSize target) {
    if (target.width == -1 && target.height == -1) return true;
    const wxPoint size = game.GetPoint(xn::GameWindowResolution);
    // Without a positive resolution there is nothing to divide by, so the project stays as it is.
    if (size.x <= 0 || size.y <= 0) return true;
    // A 1920 by 1080 game built for 960 by 1080 gets the ratios 0.5 and 1. They are taken before
    // the game object is scaled, so they rest on the original size.
    ratioX = float(target.width) / float(size.x);
    ratioY = float(target.height) / float(size.y);
    // Equal sizes divide to exactly 1, so a plain comparison is enough to skip the walk through
    // the tables.
    if (ratioX == 1.0f && ratioY == 1.0f) return true;
    ScaleObjectGeometry(*root->GetTableSchema(eGameObject), game, ratioX, ratioY);
    PostBuildMessage(wxString(L"#ProgressRatio"));
    PostBuildMainPosition(10);
    PostBuildSubRange(kGameTableCount);
    for (int32_t table = 0; table < kGameTableCount; ++table) {
        PostBuildSubPosition(table);
        TObjectVector objects;
        root->GetObjects(table, objects, false);
        for (TTesObjRef& object : objects) {
            ScaleObjectGeometry(*root->GetTableSchema(table), object, ratioX, ratioY);
            if (Cancelled()) return false;
        }
    }
    PostBuildMessage(wxString(L"#ProgressRatioActionParts"));
    PostBuildMainPosition(15);
    TObjectVector parts;
    root->GetObjects(eActionParts, parts, false);
    PostBuildSubRange(int32_t(parts.size()));
    for (size_t i = 0; i < parts.size(); ++i) {
        PostBuildSubPosition(int32_t(i));
        ScaleActionPartPosition(parts[i], ratioX, ratioY);
        if (Cancelled()) return false;
    }
    return true;
}

void GameBuildRun::CollectLanguages() {
    TTesObjFilter filter;
    // When the selection does not parse, the map stays empty and the build goes on.
    if (!filter.Parse(root, "\\eLanguages")) return;
    TObjectVector found;
    filter.CollectObjects(found, 0, true);
    for (const TTesObjRef& language : found)
        languages[language->GetObjectId()] = TextOf(language.GetName());
}

// The name must end where "\eTexts" ends, or be followed by a filter or a further step: "\eTexts("
// and "\eTexts\" count, while "\eTextsOld" does not.
bool StartsAtTexts(const std::string& selection) {
    const std::string texts = "\\eTexts";
    if (selection.compare(0, texts.size(), texts) != 0) return false;
    return selection.size() == texts.size() || selection[texts.size()] == '(' ||
           selection[texts.size()] == '\\';
}

// True means the name is bad and has been reported, so the caller leaves the rule.
bool ReportInvalidName(const std::string& name) {
    if (IsSafeContainerName(name)) return false;
    PostBuildMessage(wxString::Format(L"Invalid container name '%ls'", Wx(name).wc_str()));
    return true;
}

// Splits a rule into selection and pattern, then packs each selected object into the container
// that its expanded name gives. A rule without ';' is announced and does nothing else; an invalid
// name ends only this rule, not the build.
void GameBuildRun::RunRule(size_t index, const std::string& rule) {
    // Numbering starts again with every rule. The trial expansion below uses up -1, so the first
    // object gets 0: Video<3c>.kv gives Video000.kv, then Video001.kv.
    ContainerNameCounter = -1;
    PostBuildMessage(wxString::Format(L"Doing rule %d", int(index)));
    const size_t split = rule.find(';');
    if (split == std::string::npos) return;
    std::string pattern = rule.substr(split + 1);
    // Anything after a second ';' is cut off.
    pattern = pattern.substr(0, pattern.find(';'));
    // Replaced before the expansion, which would take "<M" for an unknown mark and drop it.
    if (pattern == "<Main.tes>") pattern = wxFileName::GetFullName(outputFile).ToUtf8();
    // The selection ends at the first '|' or ';', whichever comes earlier:
    // "/eScenes|x;Scene<3c>.ks" selects "/eScenes", and the loop below turns that into "\eScenes".
    // Without a '|', find gives npos, the largest value, and split wins.
    std::string selection = rule.substr(0, std::min(split, rule.find('|')));
    for (char& c : selection)
        if (c == '/') c = '\\';
    PackingJob job;
    job.containers = &containers;
    job.entries = &entries;
    job.languages = &languages;
    job.nameTemplate = pattern;
    job.selection = selection;
    job.textsRule = StartsAtTexts(selection);
    job.ratioX = ratioX;
    job.ratioY = ratioY;
    job.convertWebp = convertWebp;
    job.keepJpeg = keepJpeg;
    // Expanded once without an object, so an unusable pattern is reported even when the rule
    // selects nothing. A texts rule keeps this name for all its objects; other rules replace it
    // for each object.
    job.containerName = ExpandContainerName(pattern, std::string(), 0);
    if (ReportInvalidName(job.containerName)) return;
    TTesObjFilter filter;
    TObjectVector objects;
    if (filter.Parse(root, selection)) filter.CollectObjects(objects, 0, true);
    PostBuildSubRange(int32_t(objects.size()));
    for (size_t k = 0; k < objects.size(); ++k) {
        // Leaves without posting, because Run calls Cancelled after its rule loop and sends the
        // event there.
        if (BuildWasCancelled()) return;
        if (!job.textsRule) {
            job.containerName =
                ExpandContainerName(pattern, TextOf(objects[k].GetName()), objects[k]->GetObjectId());
            if (ReportInvalidName(job.containerName)) return;
        }
        PackObjectResources(job, objects[k]);
        PostBuildSubPosition(int32_t(k));
    }
    // Reached only when the rule was not left early, so a rule with an invalid name does not
    // change which container is the main one.
    mainName = pattern;
}

// The "tespath:" references of one text field of every object of a table
// (of one command only, when command is not -1).
bool GameBuildRun::RewriteTexts(int32_t table, int32_t field, int32_t command, TComposedFile& main) {
    TObjectVector objects;
    root->GetObjects(table, objects, false);
    PostBuildSubRange(int32_t(objects.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        if (Cancelled()) return false;
        PostBuildSubPosition(int32_t(i));
        // The command is compared before the text is read, so action parts with other commands are
        // left untouched.
        if (command != -1 && objects[i].GetInt(xn::ActionPartCommand) != command) continue;
        std::string text = TextOf(objects[i].GetString(field));
        // Works on the local copy; the field is set only when the call returns true.
        if (RewriteGamePathsInText(text, main, entries))
            objects[i].SetStringUtf8(field, TUtf8String::FromCStr(text.c_str()), kSetChanged);
    }
    return true;
}

void GameBuildRun::PackPlugin(TTesObjRef& plugin, TComposedFile& main) {
    const wxString folder = wxString(L"plugins/") + plugin.GetStringWx(xn::PluginDirectory);
    const bool exists = DirExists(folder);
    const bool config = FileExists(folder + L"/config.ini");
    const bool orlin = FileExists(folder + L"/plugin.or");
    const bool lua = FileExists(folder + L"/editor.lua") && FileExists(folder + L"/player.lua");
    // An existing folder needs config.ini together with either plugin.or or both Lua files;
    // otherwise the plugin is left out and its fields stay as they were.
    if (exists && !(config && (orlin || lua))) return;
    const wxString configPath = folder + L"/config.ini";
    wxString entry;
    if (!main.AddFile(configPath, entry, entries, 0)) ReportMissingFile(configPath);
    // The field now holds the packed entry in place of the folder name. The path in folder was
    // built before this, so the code file below is still looked for on disk.
    plugin.SetStringWx(xn::PluginDirectory, entry, kSetChanged);
    // When both kinds exist, plugin.or is taken. Of the Lua pair only player.lua is read;
    // editor.lua just has to be there.
    const wxString code = orlin ? folder + L"/plugin.or" : folder + L"/player.lua";
    std::string text = ReadFileToString(code.ToUtf8().c_str());
    // The result is not needed here, since the text is stored in the plugin whether or not a path
    // was rewritten.
    RewriteGamePathsInText(text, main, entries);
    plugin.SetStringUtf8(xn::PluginData, TUtf8String::FromCStr(text.c_str()), kSetChanged);
}

void GameBuildRun::PackPlugins(TComposedFile& main) {
    TObjectVector plugins;
    root->GetObjects(ePlugins, plugins, false);
    for (TTesObjRef& plugin : plugins)
        if (plugin.GetBool(xn::PluginActive)) PackPlugin(plugin, main);
}

void GameBuildRun::AddFolders(TComposedFile& main) {
    TStringList folders;
    game.GetPaths(xn::GameAdditionalFolders, folders);
    for (const TUtf8String& folder : folders) {
        const wxString base = folder.ToWx();
        TDir dir;
        wxString file;
        if (!dir.Open(base + L"/")) continue;
        for (bool more = dir.GetFirst(file, wxString(), TDir::kFiles); more; more = dir.GetNext(file)) {
            const wxString path = base + L"/" + file;
            wxString entry;
            // A path that an earlier step has already entered in the map is not added again.
            if (entries.count(std::wstring(path.wc_str(), path.Len())) == 0)
                main.AddFile(path, entry, entries, 0);
        }
    }
}

// The part containers that hold entries, in creation order, then the main
// one: their part numbers follow this order, which is the order the player
// finds them in the game's container list (the main container last).
std::vector<std::pair<std::string, TComposedFile*>> GameBuildRun::WrittenOrder(TComposedFile* main) {
    std::vector<std::pair<std::string, TComposedFile*>> order;
    for (const auto& entry : containers.All())
        if (entry.second.get() != main && entry.second->GetEntryCount() > 0)
            order.emplace_back(entry.first, entry.second.get());
    // The main container is added without a check of its entries, because Run has already stopped
    // when it is missing or empty.
    order.emplace_back(mainName, main);
    // Replaces the provisional numbers from ContainerMap. If the first part holds 3 files, the
    // second none and the third 2, they become part 1, no part and part 2, and the main container
    // is part 3.
    for (size_t i = 0; i < order.size(); ++i)
        order[i].second->SetPart(int64_t(i) + 1);
    return order;
}

// Every input from outside the project folder is named in the progress log
// and the report; false when they may not be packed.
bool GameBuildRun::NameOutsideFiles(const std::vector<std::pair<std::string, TComposedFile*>>& order) {
    std::vector<TComposedFile*> written;
    for (const auto& entry : order)
        written.push_back(entry.second);
    // Needs the files of all written containers, so it runs after the rules, texts, plugins and
    // folders have added theirs, and before any container is written.
    context.outsideFiles = OutsideProjectFiles(written, context.projectFolder);
    if (context.outsideFiles.empty()) return true;
    const wxString heading(L"Files from outside the project folder:");
    PostBuildMessage(heading);
    WriteBuildReportLine(wxString());
    WriteBuildReportLine(heading);
    for (const wxString& path : context.outsideFiles) {
        if (GetLogLevel() >= 0) Log(0, L"%ls %ls", heading.wc_str(), path.wc_str());
        PostBuildMessage(path);
        WriteBuildReportLine(path);
    }
    // When such files are allowed, they are still listed above and the build goes on.
    context.stoppedForOutsideFiles = !context.allowOutsideFiles;
    return context.allowOutsideFiles;
}

void GameBuildRun::ListContainers(const std::vector<std::pair<std::string, TComposedFile*>>& order) {
    TStringList names;
    for (const auto& entry : order)
        names.push_back(TUtf8String::FromCStr(entry.first.c_str()));
    // Has to be set before StoreProject, since the project saved there carries this list.
    game.SetStrings(xn::GameContainers, names, kSetChanged);
}

bool GameBuildRun::StoreProject(TComposedFile& main, const wxString& reservedText) {
    wxString temp = root->GetProjectPath();
    // A project without a path of its own uses the output file's place for the temporary folder.
    if (temp.IsEmpty()) temp = outputFile;
    wxFileName::InsertDir(temp, wxString(L"tmp"));
    // Recorded before the file name is changed to game.kxx, so it differs from the path the
    // project is saved under.
    context.tempProjectPath = temp;
    const wxString folder = GetPathDirectory(temp);
    if (!folder.IsEmpty() && !DirExists(folder)) MakeDirectories(folder);
    game.SetStringWx(xn::GameReserved, reservedText, kSetChanged);
    wxFileName::SetFullName(temp, wxString(L"game.kxx"));
    if (FileExists(temp)) RemoveFile(temp);
    WaitForPictureConversions();
    if (!SaveProject(root, temp, nullptr)) return false;
    const std::string bytes = ReadFileToString(temp.ToUtf8().c_str());
    if (bytes.empty()) return false;
    auto buffer = std::make_unique<TMemoryBuffer>();
    buffer->Append(bytes.data(), bytes.size());
    wxString entry;
    // The container only points at the bytes until WriteContainers runs, so KeepBuffer takes the
    // buffer over; as a local it would be gone when this method returns.
    return main.AddBuffer(containers.KeepBuffer(std::move(buffer)), wxString(L"game.kxx"), entry, 0);
}

// The game-data password a player must be given to open the game: the
// build setting, else the player's own default.
wxString GamePassword(const BuildSettingsList* settings) {
    // No settings list, no such key and an empty value all lead to the default.
    const std::string password = settings ? GetBuildSetting(*settings, "general/password") : std::string();
    return password.empty() ? GetGameDataPassword() : wxString::FromUtf8(password.data(), password.size());
}

// Writes the containers in the given order and copies each one's listing into the report. It stops
// at the first failure, so producedFiles names only containers that were written.
bool GameBuildRun::WriteContainers(const std::vector<std::pair<std::string, TComposedFile*>>& order) {
    BuildProgressReceiver progress;
    const wxString password = GamePassword(context.settings);
    std::vector<TComposedFile*> parts;
    for (const auto& entry : order)
        parts.push_back(entry.second);
    for (size_t i = 0; i < order.size(); ++i) {
        // Relies on WrittenOrder having put the main container last.
        const bool isMain = i + 1 == order.size();
        TComposedFile& container = *order[i].second;
        const wxString name = Wx(order[i].first);
        PostBuildSubRange(int32_t(container.GetEntryCount()));
        PostBuildMessage(
            wxString::Format(L"Writing %ls %d files", name.wc_str(), int(container.GetEntryCount())));
        wxString listing;
        // Only the main container is handed the list of all parts, and by then the other parts
        // have been written.
        const bool written = container.Write(isMain, container.GetPath(), password, &listing, &progress,
                                             isMain ? &parts : nullptr);
        for (const wxString& line : SplitString(listing, L'\n'))
            if (!line.IsEmpty()) WriteBuildReportLine(line);
        if (!written) {
            const wxString failed = wxString::Format(L"Failed to write %ls", name.wc_str());
            WriteBuildReportLine(failed);
            PostBuildMessage(failed);
            NoteBuildFault(failed);
            return false;
        }
        context.producedFiles.push_back(name);
    }
    return true;
}

void GameBuildRun::WriteReportContainers() {
    WriteBuildReportLine(wxString(L"\nContainers:\n\n"));
    for (const auto& entry : ContainerNameRegistry()) {
        const TComposedFile* container = containers.Find(entry.first);
        // The registry also holds names from trial expansions, and containers may have stayed
        // empty; neither is listed.
        if (container == nullptr || container->GetEntryCount() == 0) continue;
        WriteBuildReportLine(Wx(entry.first + " " + entry.second + "\n"));
    }
}

// A failed export ends the build there, as a container that cannot be
// written does: the exporter has said what failed.
bool GameBuildRun::Finish(PlatformExporter* exporter) {
    PostBuildSubPosition(0);
    context.producedFiles.push_back(wxString(L"config.ini"));
    PostBuildMessage(wxString(L"Platform Export"));
    if (exporter != nullptr && !exporter->Export(context)) return false;
    PostBuildMessage(wxString(L"Finished"));
    // The bar's last two steps pass the throttle without waiting it out.
    ResetBuildSubPositionTick();
    PostBuildSubPosition(1);
    ResetBuildSubPositionTick();
    PostBuildSubPosition(2);
    PostBuildMessage(wxString(L"#ProgressFinished"));
    PostBuildMainPosition(kBuildMainRangeTotal);
    return true;
}

// Each way out posts one ending event: Stop and the last lines post finished, Cancelled posts
// cancelled. Scale and RewriteTexts return false only after Cancelled has posted, so their callers
// here just return.
bool GameBuildRun::Run(PlatformExporter* exporter, const wxString& reservedText, BuildTargetSize target) {
    if (!OpenReport()) return Stop(wxString(L"Failed to create report file."));
    // Forgets a cancel asked for during an earlier build. The quit signal is asked separately and
    // is not cleared by this.
    BuildCancelRequested.store(false);
    if (!Scale(target)) return false;
    CollectLanguages();
    TStringList rules;
    game.GetStrings(xn::GameBuildRules, rules);
    if (rules.empty()) return Stop(wxString(L"Missing build rules. Build stopped."));
    PostBuildMainRange(kBuildMainRangeTotal);
    PostBuildMessage(wxString(L"#ProgressGame"));
    for (size_t i = 0; i < rules.size() && !BuildWasCancelled(); ++i) {
        const std::string rule = TextOf(rules[i]);
        // An empty rule, or one that starts with '#', is skipped but still counts in the rule
        // number shown.
        if (!rule.empty() && rule[0] != '#') RunRule(i, rule);
    }
    TComposedFile* main = containers.Find(mainName);
    // Asked before the main container is checked. A cancelled build may not have reached the rule
    // that fills it, and would otherwise stop with a message about missing files.
    if (Cancelled()) return false;
    if (main == nullptr || main->GetEntryCount() == 0)
        return Stop(wxString::Format(L"Main container '%ls' received no files. Build stopped.",
                                     Wx(mainName).wc_str()));
    PostBuildMessage(wxString(L"#ProgressScripts"));
    PostBuildMainPosition(150);
    if (!RewriteTexts(eScripts, xn::ScriptScript, -1, *main)) return false;
    // Limits the rewriting to action parts with this command; the other three calls take every
    // object of their table.
    if (!RewriteTexts(eActionParts, xn::ActionPartString, 138, *main)) return false;
    if (!RewriteTexts(eParticleContainers, xn::ParticleContainerSettings, -1, *main)) return false;
    if (!RewriteTexts(eAudioBusses, xn::AudioBusSettings, -1, *main)) return false;
    if (Cancelled()) return false;
    PackPlugins(*main);
    AddFolders(*main);
    const auto order = WrittenOrder(main);
    if (!NameOutsideFiles(order))
        return Stop(wxString(L"The build takes files from outside the project folder. Build stopped."));
    ListContainers(order);
    const bool stored = StoreProject(*main, reservedText);
    const bool written = WriteContainers(order);
    WriteReportContainers();
    // The player's configuration is written only when every container was.
    if (written) WritePlayerConfig(outputFile, Wx(mainName));
    if (Cancelled()) return false;
    const bool finished = written && Finish(exporter);
    // A cancel while the archive was written ended the write.
    if (Cancelled()) return false;
    PostBuildFinished();
    return stored && finished;
}

} // namespace

const std::vector<std::string>& DefaultBuildRules() {
    // The last rule decides the main container, so "\eGame" has to stay at the end: with the
    // interfaces rule there instead, Interfaces.ki would be taken as the main one.
    static const std::vector<std::string> rules = {
        "\\eActionParts(VActionPartCommand=66);Video<3c>.kv",
        "\\eTexts;Lang_<n>.kt",
        "\\eScenes;Scene<3c>.ks",
        "\\eCharacters;Character<3c>.kc",
        "\\eInterfaces;Interfaces.ki",
        "\\eComponents(VComponentType=9);CVideo<3c>.kv",
        "\\eGame;<Main.tes>",
    };
    return rules;
}

bool BuildGameData(BuildContext& context, TTessarline* root, const wxString& outputFile,
                   PlatformExporter* exporter, const wxString& reservedText,
                   const BuildSettingsList* settings, BuildTargetSize target, bool convertToWebP,
                   bool keepJpeg, EventHandler* eventTarget) {
    TTesObjRef game = root->GetGameObject();
    context.iconFile = game.GetPathWx(xn::GameIconFile);
    context.outputFile = outputFile;
    context.settings = settings;
    context.eventTarget = eventTarget;
    BuildProgressEventTarget.store(eventTarget);
    ResetContainerNames();
    ResetBuildSubPositionTick();
    ForgetBuildInputs();
    // Throws away a fault left from an earlier build. NoteBuildFault keeps the first one, so an
    // old text would hide the new build's fault.
    TakeBuildFault();
    GameBuildRun run(context, root, outputFile, convertToWebP, keepJpeg);
    const bool ok = run.Run(exporter, reservedText, target);
    // The picture workers can write report lines, so they must be done before the report is closed
    // below.
    WaitForPictureConversions();
    // Taken even after a success, which leaves nothing behind for the next build; only a failed
    // build passes it on.
    const wxString fault = TakeBuildFault();
    if (!ok) context.failure = fault;
    // Detached before fclose, so a line written after this finds no report and is dropped instead
    // of going to a closed file.
    SetBuildReport(nullptr);
    if (context.report != nullptr) std::fclose(context.report);
    context.report = nullptr;
    return ok;
}
