// Oxel opening a large mod: the reader and the tree it builds, and the whole main window opening
// it through its Open command (tree model, expanded view, the tabs filled), each beside reading
// the same bytes from the disk. Runs on Qt's offscreen platform unless a display is named.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <QTabWidget>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "RecordingLauncher.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "mod_common/ReadFile.h"
#include "oxel_core/Document.h"
#include "oxel_core/ModReader.h"
#include "oxel_core/RecentFiles.h"
#include "oxel_gui/FileAssociation.h"
#include "oxel_gui/MainWindow.h"
#include "platform/RegistryStore.h"
#include "platform/XdgAssociation.h"

namespace {

namespace fs = std::filesystem;

// A mod as authors write them, of about `bytes`: files of many actions, each with a few lines
// of search and action text, the three kinds in turn.
std::string LargeMod(size_t bytes) {
    std::string text =
        "<id>\r\nLarge\r\n</id>\r\n\r\n<version>\r\n1.0\r\n</version>\r\n\r\n<mod info>\r\n"
        "Touches every routine.\r\n</mod info>\r\n\r\n<author>\r\nbench\r\n</author>\r\n\r\n"
        "<homepage>\r\n</homepage>\r\n\r\n";
    const char* const kKinds[] = {"replace", "add before", "add after"};
    for (size_t file = 0; text.size() < bytes; ++file) {
        text +=
            "<edit file>\r\nSources/Module" + std::to_string(file) + ".pl\r\n</edit file>\r\n\r\n";
        for (size_t n = 0; n < 350 && text.size() < bytes; ++n) {
            const std::string at = std::to_string(file) + "r" + std::to_string(n);
            const char* kind = kKinds[n % 3];
            text += "<search for>\r\n\tmy $limit = $settings{'limit_" + at +
                    "'} || 3;\r\n\tforeach my $entry (&LoadEntries($board, '" + at +
                    "')) {\r\n</search for>\r\n<" + kind + ">\r\n\t&CountView($thread);  # bench " +
                    at + "\r\n</" + kind + ">\r\n\r\n";
        }
    }
    return text;
}

// A forum script of about `bytes` for the EditingFile tab to show.
std::string ForumScript(size_t bytes) {
    std::string text;
    for (size_t n = 0; text.size() < bytes; ++n) {
        text += "sub routine" + std::to_string(n) + " {\r\n\treturn &Fetch(" + std::to_string(n) +
                ");\r\n}\r\n";
    }
    return text;
}

// A program folder whose settings name a forum holding every file the mod edits, as an
// author's does.
struct Fixture {
    fs::path folder;
    std::string modPath;

    Fixture() {
        folder = fs::temp_directory_path() / ("oxel-open-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder / "ModEditor");
        fs::create_directories(folder / "forum/Sources");
        modPath = (folder / "large.mod").string();
        const size_t size =
            std::getenv("MOD_KB") ? std::stoul(std::getenv("MOD_KB")) * 1024 : size_t{2400} * 1024;
        const std::string mod = LargeMod(size);
        std::ofstream(modPath, std::ios::binary) << mod;
        const std::string script = (folder / "forum/YaBB.pl").string();
        std::ofstream(script, std::ios::binary) << "#!/usr/bin/perl\r\n";
        const std::string forumFile = ForumScript(120 * 1024);
        for (size_t file = 0;
             mod.find("Sources/Module" + std::to_string(file) + ".pl") != std::string::npos;
             ++file) {
            std::ofstream(folder / ("forum/Sources/Module" + std::to_string(file) + ".pl"),
                          std::ios::binary)
                << forumFile;
        }
        std::ofstream(folder / "ModEditor/oxel.ini", std::ios::binary)
            << "[General]\r\nYaBB=" << script << "\r\n";
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// The peer: the same bytes read from the page cache.
void BM_ReadBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::string text;
        benchmark::DoNotOptimize(modcommon::ReadRegularFile(Data().modPath, text));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(fs::file_size(Data().modPath)));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

// The editor's reader and the action tree it fills, without a window.
void BM_ReadModAndTree(benchmark::State& state) {
    for (auto _ : state) {
        oxel::Document doc;
        oxel::RecentFiles recent;
        doc.SetCurrentFile(Data().modPath);
        benchmark::DoNotOptimize(oxel::OpenFile(doc, recent, {}).status);
        state.counters["nodes"] = doc.Tree().Count();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(fs::file_size(Data().modPath)));
}
BENCHMARK(BM_ReadModAndTree)->Unit(benchmark::kMillisecond);

// The shown main window opening the mod through its Open command, with the tab `range(0)`
// in front, until every event it caused is handled; with `range(1)` the mod is open already,
// so its tree is emptied first, as when an author opens one large mod after another.
void BM_WindowOpen(benchmark::State& state) {
    const fs::path home = Data().folder;
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ScriptedFileDialogs dialogs;
    testsupport::RecordingLauncher launcher;
    platform::RegistryStore registry((home / "registry").string() + "/");
    platform::XdgAssociation desktop(
        oxelgui::OxelDesktopIdentity(),
        platform::XdgDirs{(home / "xdg-data").string() + "/", (home / "xdg-config").string() + "/"},
        [](const std::string&, const std::vector<std::string>&) {});
    oxelgui::MainWindowServices services{boxes, dialogs, launcher, registry, desktop};
    auto window = std::make_unique<TFormMain>((home / "ModEditor/oxel").string(), services);
    window->show();
    QApplication::processEvents();
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(static_cast<int>(state.range(0)));
    auto* open = window->findChild<QAction*>(QStringLiteral("actOpen"));
    const bool reopen = state.range(1) != 0;
    auto openOnce = [&] {
        dialogs.queueOpen(QString::fromStdString(Data().modPath));
        open->trigger();
        QApplication::processEvents();
    };
    if (reopen) {
        // The author looked at an action of the last file, then at the first file.
        openOnce();
        auto* tree = window->findChild<QTreeView*>(QStringLiteral("tvActions"));
        const QModelIndex first = tree->model()->index(0, 0);
        const QModelIndex last = tree->model()->index(tree->model()->rowCount() - 1, 0);
        tree->setCurrentIndex(tree->model()->index(0, 0, last));
        tree->setCurrentIndex(first);
        QApplication::processEvents();
    }
    for (auto _ : state) {
        if (!reopen) {
            state.PauseTiming();
            window->document().ClearAllValue();
            window->document().SetModified(false);
            QApplication::processEvents();
            state.ResumeTiming();
        }
        openOnce();
    }
    state.SetLabel(pages->currentWidget()->objectName().toStdString() +
                   (reopen ? ", a mod open already" : ""));
    state.counters["nodes"] = window->document().Tree().Count();
    window.reset();
}
BENCHMARK(BM_WindowOpen)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
