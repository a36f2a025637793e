/*
 * Checks how designs and product rows are restored at start, saved automatically after edits, and
 * kept waiting when the store cannot be written. Most tests seed a fresh SQLite file, create a
 * `Persistence` on it, report edits through `designChanged` and `rowsChanged`, and run the event
 * loop so that its timers can fire. Results are read from two sides: the signals, recorded in
 * order, and the file itself, where a trigger can log each write. Edits made before `restore()`
 * must not replace stored data, so the order of these calls matters throughout. The last tests
 * hold the file locked or fill its disk and expect the waiting work to be stored once that ends.
 */
#include "editor/persistence.h"

#include "catalog/template_catalog.h"
#include "log_capture.h"
#include "small_disk.h"
#include "store_lock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tagsmith;
using namespace std::chrono_literals;
using tagsmith::test::LogCapture;

namespace {

// Sleeping would not do here: timers and results queued from another thread are delivered only
// while an event loop runs on this thread.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the event loop run until `done` holds, for at most five seconds.
template <typename Predicate> bool waitUntil(Predicate done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        spin(10);
    // Asked once more after the loop, so the answer is the state at the end, whether the condition
    // came true or the time ran out.
    return done();
}

// The start-up restore with its reads on the writer thread, waited for.
void restoreAndWait(Persistence& persistence)
{
    persistence.restore();
    // A failed `ASSERT` leaves only this helper, not the test that called it. The checks that
    // follow in the test still run.
    ASSERT_TRUE(waitUntil([&] { return persistence.loadFinished(); }));
}

ProductList rows(const char* json)
{
    return rowsFromJson(Json::parse(json));
}

// The size is the same for every design, so two designs made here differ only by id and name.
Template design(const std::string& id, const std::string& name)
{
    return Template(Json{{"id", id}, {"name", name}, {"width", 60}, {"height", 40}});
}

// Every value the program writes into the "keyval" table of the file, in order, recorded by
// a trigger inside the database itself.
class WriteLog {
public:
    // What is stored before this object exists is not in the log. Tests that create it after
    // seeding expect an empty log at first, those that create it before seeding count their own
    // write.
    explicit WriteLog(const QString& path) : m_path(path.toUtf8())
    {
        KeyValueStore(path).getJson("open"); // the store creates its tables on first use
        // Both triggers are needed, since a key's first value arrives as an insert and a later one
        // may arrive as an update. They live in the database file, so they fire for whichever
        // connection writes, and their entry belongs to the same transaction: a write that is
        // rolled back leaves no trace.
        exec("CREATE TABLE write_log (seq INTEGER PRIMARY KEY, key TEXT, value BLOB);"
             "CREATE TRIGGER log_insert AFTER INSERT ON keyval BEGIN "
             "INSERT INTO write_log (key, value) VALUES (NEW.key, NEW.value); END;"
             "CREATE TRIGGER log_update AFTER UPDATE ON keyval BEGIN "
             "INSERT INTO write_log (key, value) VALUES (NEW.key, NEW.value); END;");
    }

    // Opens its own connection on each call, so it sees only what has been committed. The values
    // come oldest first, and a key never written gives an empty list.
    std::vector<std::string> values(const std::string& key) const
    {
        std::vector<std::string> found;
        sqlite3* db = nullptr;
        sqlite3_open(m_path.constData(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM write_log WHERE key = ?1 ORDER BY seq", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The length is taken from SQLite because a blob carries no terminating zero.
        while (sqlite3_step(statement) == SQLITE_ROW)
            found.emplace_back(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                               size_t(sqlite3_column_bytes(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return found;
    }

private:
    // A separate function because `ASSERT` returns without a value, which the compiler does not
    // accept in a constructor.
    void exec(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // Kept as UTF-8, the encoding `sqlite3_open` expects for a file name.
    QByteArray m_path;
};

// A store on a fresh file, with what the restore saw.
struct Fixture {
    // The order of the members matters. The path is derived from the directory and both stores
    // from the path; on destruction the stores go first and the directory is removed last.
    QTemporaryDir dir;
    QString path = dir.filePath("keyval-store.sqlite");
    KeyValueStore store{path};
    LocalSettings settings{path};
    std::vector<std::string> events;

    // Gives "(none)" for a key that is absent and also for a read that failed, so that text alone
    // does not tell the two apart.
    std::string stored(const char* key)
    {
        const auto value = store.getJson(key);
        return value && *value ? (*value)->dump() : "(none)";
    }

    // Has to be called before `restore()`, which without background writes emits its signals
    // before it returns. All signals go into one list, so a comparison checks their order across
    // kinds as well. The connections keep `this`, so the fixture must outlive the signals.
    void record(Persistence& persistence)
    {
        QObject::connect(&persistence, &Persistence::designsRestored, [this](const std::vector<Template>& d) {
            events.push_back("designs " + std::to_string(d.size()));
        });
        QObject::connect(&persistence, &Persistence::rowsRestored,
                         [this](const ProductList& r) { events.push_back("rows " + rowsToJson(r).dump()); });
        QObject::connect(&persistence, &Persistence::toastRequested,
                         [this](const QString& kind, const QString& key, const QString& text) {
                             events.push_back(
                                 QStringLiteral("toast %1 %2 %3").arg(kind, key, text).toStdString());
                         });
        QObject::connect(&persistence, &Persistence::loadFinishedChanged,
                         [this] { events.push_back("load finished"); });
    }
};

// Autosave delay for most tests. They wait two or three times as long, which leaves at least one
// whole delay of slack.
constexpr auto kShort = 200ms;

} // namespace

TEST(Persistence, RestoresDesignsThenHandedOverRowsAndClearsTheHandOver)
{
    Fixture f;
    ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json::array({design("custom-1", "Mine").json()})));
    // Stored rows that the hand-over has to win against: "old" must appear neither in the events
    // nor in the store afterwards.
    ASSERT_TRUE(f.store.setJson(kProductsKey, Json::parse(R"([{"id":"old"}])")));
    ASSERT_TRUE(f.settings.setValue(kPendingImportSettingKey, R"([{"id":"h1","name":"Tea"},{"id":"h2"}])"));

    Persistence persistence(f.store, f.settings, nullptr, kShort);
    f.record(persistence);
    // Makes a design other than the address one current, which is why the address key is still
    // empty at the end.
    persistence.designChanged(design("classic", "Built-in"));
    persistence.restore();

    const std::vector<std::string> expected = {
        "designs 1",
        R"(rows [{"id":"h1","name":"Tea"},{"id":"h2"}])",
        "toast success editor.actions.toast_import_success Data loaded from import",
        "load finished",
    };
    EXPECT_EQ(f.events, expected);
    ASSERT_EQ(persistence.userDesigns().size(), 1u);
    EXPECT_EQ(persistence.userDesigns()[0].id(), "custom-1");
    // Read without running the event loop in between: the handed-over rows are stored by the
    // restore itself, not by a later autosave.
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"h1","name":"Tea"},{"id":"h2"}])");
    EXPECT_EQ(f.stored(kAddressSharedProductsKey), "(none)");
    // Were the setting to stay, the next start would import the same rows again over newer edits.
    EXPECT_FALSE(f.settings.value(kPendingImportSettingKey));
    EXPECT_TRUE(persistence.loadFinished());
    EXPECT_FALSE(persistence.hasPendingWrites());
}

// A hand-over that is empty, not a list or not JSON at all is left where it is; the stored
// rows are restored instead.
TEST(Persistence, UnusableHandOverIsLeftInPlace)
{
    struct Case {
        const char* pending;
        bool logged;
    };
    // Valid JSON of the wrong shape is passed over silently, including a list whose entries are
    // not objects. Only the text that breaks off and cannot be parsed is logged.
    const Case cases[] = {{"[]", false}, {R"({"id":"x"})", false}, {"[1, 2]", false}, {"[{\"id\":", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        Fixture f;
        ASSERT_TRUE(f.store.setJson(kProductsKey, Json::parse(R"([{"id":"kept"}])")));
        ASSERT_TRUE(f.settings.setValue(kPendingImportSettingKey, c.pending));
        LogCapture log;
        Persistence persistence(f.store, f.settings, nullptr, kShort);
        f.record(persistence);
        persistence.restore();
        // No toast is among the events, since nothing was imported.
        const std::vector<std::string> expected = {R"(rows [{"id":"kept"}])", "load finished"};
        EXPECT_EQ(f.events, expected);
        EXPECT_EQ(f.settings.value(kPendingImportSettingKey), QString(c.pending));
        EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"kept"}])");
        EXPECT_EQ(log.contains("[Persistence] Failed to load import data"), c.logged)
            << qPrintable(log.joined());
    }
}

TEST(Persistence, AddressDesignReadsItsSharedRowsElseTheCommonOnes)
{
    struct Case {
        const char* name;
        // The design id passed to `restore`. Only the address design makes it look at the shared
        // rows, and only a list stored there counts; otherwise the common rows are used.
        std::optional<std::string> requested;
        std::optional<Json> shared;
        std::string expectedRows;
    };
    const Json sharedRows = Json::parse(R"([{"id":"addr"}])");
    const Case cases[] = {
        {"address with shared list", kAddressStandardDesignId, sharedRows, R"(rows [{"id":"addr"}])"},
        {"address, shared absent", kAddressStandardDesignId, std::nullopt, R"(rows [{"id":"common"}])"},
        {"address, shared not a list", kAddressStandardDesignId, Json{{"id", "addr"}},
         R"(rows [{"id":"common"}])"},
        {"other design", std::string("classic"), sharedRows, R"(rows [{"id":"common"}])"},
        {"nothing requested", std::nullopt, sharedRows, R"(rows [{"id":"common"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_TRUE(f.store.setJson(kProductsKey, Json::parse(R"([{"id":"common"}])")));
        if (c.shared) {
            ASSERT_TRUE(f.store.setJson(kAddressSharedProductsKey, *c.shared));
        }
        Persistence persistence(f.store, f.settings, nullptr, kShort);
        f.record(persistence);
        persistence.restore(c.requested);
        const std::vector<std::string> expected = {c.expectedRows, "load finished"};
        EXPECT_EQ(f.events, expected);
    }
}

// Stores an object where a list of designs belongs and a blob where JSON rows belong. Neither may
// stop the start: no designs or rows are announced, yet the load still finishes, as autosaving
// depends on it.
TEST(Persistence, NothingStoredOrWrongKindsRestoreNothing)
{
    Fixture f;
    ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json{{"not", "a list"}}));
    ASSERT_TRUE(f.store.setBlob(kProductsKey, {"%PDF", "application/pdf"}));
    LogCapture log;
    Persistence persistence(f.store, f.settings, nullptr, kShort);
    f.record(persistence);
    persistence.restore();
    const std::vector<std::string> expected = {"load finished"};
    EXPECT_EQ(f.events, expected);
    EXPECT_TRUE(log.contains("[Persistence] Failed to load products from storage"))
        << qPrintable(log.joined());
}

TEST(Persistence, HandOverUnderTheAddressDesignFillsBothKeys)
{
    Fixture f;
    ASSERT_TRUE(f.settings.setValue(kPendingImportSettingKey, R"([{"id":"h1"}])"));
    Persistence persistence(f.store, f.settings, nullptr, kShort);
    // Reported before the restore, so the address design is already current when the rows are
    // handed over.
    persistence.designChanged(design(kAddressStandardDesignId, "Address"));
    persistence.restore(kAddressStandardDesignId);
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"h1"}])");
    EXPECT_EQ(f.stored(kAddressSharedProductsKey), R"([{"id":"h1"}])");
}

// Edits before the start-up load must not overwrite what is stored; two edits within the
// delay are written once, a delay after the last, without picture attachments.
TEST(Persistence, RowAutosaveIsDebouncedAndWaitsForTheLoad)
{
    Fixture f;
    WriteLog writes(f.path);
    ASSERT_TRUE(f.store.setJson(kProductsKey, Json::parse(R"([{"id":"stored"}])")));
    Persistence persistence(f.store, f.settings, nullptr, kShort);

    // An empty list is the worst case before the load: written out, it would wipe the stored rows.
    persistence.rowsChanged({});
    spin(2 * kShort.count());
    EXPECT_EQ(writes.values(kProductsKey).size(), 1u) << "only the test's own write";

    persistence.restore();
    persistence.rowsChanged(rows(R"([{"id":"a","_imageFile":{"name":"a.png"}}])"));
    // Much shorter than the delay, so the second edit arrives while the first is still waiting and
    // has to restart the timer.
    spin(20);
    QElapsedTimer sinceLast;
    // Started just before the second edit. Had the timer kept running from the first one, the
    // write would come about 180 ms from here and miss the 200 ms checked below.
    sinceLast.start();
    persistence.rowsChanged(rows(R"([{"id":"a","_imageFile":{"name":"a.png"},"price":"2"}])"));
    // The test's own write is the first entry, so the autosave is the second.
    while (writes.values(kProductsKey).size() < 2 && sinceLast.elapsed() < 2000)
        spin(5);
    EXPECT_GE(sinceLast.elapsed(), kShort.count());
    // Waits on after the expected write, so that a second one for the same edits would show up in
    // the log.
    spin(2 * kShort.count());
    const std::vector<std::string> expected = {R"([{"id":"stored"}])", R"([{"id":"a","price":"2"}])"};
    EXPECT_EQ(writes.values(kProductsKey), expected);
    EXPECT_TRUE(writes.values(kAddressSharedProductsKey).empty());

    // Deleting every row stores an empty list, and the next start shows no rows.
    persistence.rowsChanged({});
    spin(2 * kShort.count());
    EXPECT_EQ(f.stored(kProductsKey), "[]");
}

// The real delay, once: the write comes a second after the last change, not the first.
TEST(Persistence, DefaultDelayIsOneSecondAfterTheLastChange)
{
    Fixture f;
    WriteLog writes(f.path);
    // Built without a delay argument, which leaves the default in force.
    Persistence persistence(f.store, f.settings);
    persistence.restore();
    persistence.rowsChanged(rows(R"([{"id":"1"}])"));
    // A timer counted from the first change would fire about 700 ms after the clock below starts,
    // short of the 1000 expected.
    spin(300);
    QElapsedTimer sinceLast;
    sinceLast.start();
    persistence.rowsChanged(rows(R"([{"id":"2"}])"));
    while (writes.values(kProductsKey).empty() && sinceLast.elapsed() < 3000)
        spin(10);
    EXPECT_GE(sinceLast.elapsed(), 1000);
    EXPECT_EQ(writes.values(kProductsKey), std::vector<std::string>{R"([{"id":"2"}])"});
}

TEST(Persistence, RowsGoUnderTheAddressKeyOnlyWhileTheAddressDesignIsCurrent)
{
    Fixture f;
    Persistence persistence(f.store, f.settings, nullptr, kShort);
    persistence.designChanged(design(kAddressStandardDesignId, "Address"));
    persistence.restore(kAddressStandardDesignId);

    persistence.rowsChanged(rows(R"([{"id":"1"}])"));
    // Lets the first list be written before the design changes, so the two lists cannot merge into
    // one write.
    spin(2 * kShort.count());
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"1"}])");
    EXPECT_EQ(f.stored(kAddressSharedProductsKey), R"([{"id":"1"}])");

    persistence.designChanged(design("classic", "Other"));
    persistence.rowsChanged(rows(R"([{"id":"2"}])"));
    spin(2 * kShort.count());
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"2"}])");
    // The address rows keep the value from before the switch; the edit made under the other design
    // reaches the common key alone.
    EXPECT_EQ(f.stored(kAddressSharedProductsKey), R"([{"id":"1"}])");
}

// Rows edited under the address design and a design switch before the write: the edits
// still reach the address design's rows.
TEST(Persistence, RowsEditedUnderTheAddressDesignReachItsKeyAfterASwitch)
{
    Fixture f;
    Persistence persistence(f.store, f.settings, nullptr, kShort);
    persistence.designChanged(design(kAddressStandardDesignId, "Address"));
    persistence.restore();
    persistence.rowsChanged(rows(R"([{"id":"1"}])"));
    // Comes at once after the edit, well within the delay. The address key is filled only if the
    // waiting rows remember which design they were edited under, rather than asking for the
    // current one when the timer fires.
    persistence.designChanged(design("classic", "Other"));
    spin(2 * kShort.count());
    EXPECT_EQ(f.stored(kAddressSharedProductsKey), R"([{"id":"1"}])");
}

TEST(Persistence, SavedDesignIsAutosavedOnceAfterTheLastEditBuiltInsNever)
{
    Fixture f;
    const Template mine = design("custom-1", "Mine");
    // The second design is the one edited. The first shows that an autosave replaces a single
    // entry and leaves its neighbour and the order alone.
    ASSERT_TRUE(
        f.store.setJson(kMyTemplatesKey, Json::array({design("custom-0", "First").json(), mine.json()})));
    WriteLog writes(f.path);
    Persistence persistence(f.store, f.settings, nullptr, kShort);
    std::vector<std::string> saved;
    QObject::connect(&persistence, &Persistence::designSaved,
                     [&](const Template& d) { saved.push_back(d.fingerprint()); });

    // An edit before the load, when the stored list is not known yet. Writing now could drop
    // "custom-0", so the log has to stay empty even after the delay has passed.
    persistence.designChanged(mine.merged({{"name", "Before load"}}));
    spin(2 * kShort.count());
    persistence.restore();
    EXPECT_TRUE(writes.values(kMyTemplatesKey).empty());

    persistence.designChanged(mine.merged({{"name", "Edit 1"}}));
    spin(20);
    persistence.designChanged(mine.merged({{"name", "Edit 2"}}));
    spin(3 * kShort.count());
    const Template edited = mine.merged({{"name", "Edit 2"}});
    ASSERT_EQ(writes.values(kMyTemplatesKey).size(), 1u);
    EXPECT_EQ(writes.values(kMyTemplatesKey).back(),
              Json::array({design("custom-0", "First").json(), edited.json()}).dump());
    // Announced once, with the last state, although two edits were made.
    EXPECT_EQ(saved, std::vector<std::string>{edited.fingerprint()});
    EXPECT_EQ(persistence.userDesigns()[1].name(), "Edit 2");

    // The id "classic" is not among the saved designs, so editing it must not add an entry or
    // cause another write.
    persistence.designChanged(design("classic", "Built-in"));
    persistence.designChanged(design("classic", "Built-in edited"));
    spin(3 * kShort.count());
    EXPECT_EQ(writes.values(kMyTemplatesKey).size(), 1u);
}

TEST(Persistence, LeavingASavedDesignWritesItsPendingEditFirst)
{
    Fixture f;
    const Template mine = design("custom-1", "Mine");
    ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json::array({mine.json()})));
    // Ten seconds is far longer than the test runs, so the timer cannot be what stores the edit;
    // only the change of design can.
    Persistence persistence(f.store, f.settings, nullptr, 10s);
    persistence.restore();
    persistence.designChanged(mine.merged({{"name", "Renamed"}}));
    persistence.designChanged(design("classic", "Built-in"));
    EXPECT_EQ(f.stored(kMyTemplatesKey), Json::array({mine.merged({{"name", "Renamed"}}).json()}).dump());
    EXPECT_FALSE(persistence.hasPendingWrites());
}

TEST(Persistence, DeletedDesignIsNotWrittenBack)
{
    Fixture f;
    const Template mine = design("custom-1", "Mine");
    ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json::array({mine.json()})));
    Persistence persistence(f.store, f.settings, nullptr, kShort);
    persistence.restore();
    // Leaves an autosave waiting for a design that the next call removes.
    persistence.designChanged(mine.merged({{"name", "Renamed"}}));
    ASSERT_TRUE(persistence.changeUserDesigns([](std::vector<Template>) { return std::vector<Template>{}; },
                                              Persistence::IfNotStored::Undo));
    // Long enough for that autosave to run out. If it still went through, the deleted design would
    // be back in the stored list.
    spin(3 * kShort.count());
    EXPECT_EQ(f.stored(kMyTemplatesKey), "[]");
}

// Quitting within the delay loses nothing: flush (from aboutToQuit) and the destructor write
// what is pending.
TEST(Persistence, PendingWritesGoOutWhenTheProgramQuits)
{
    const Template mine = design("custom-1", "Mine");
    for (const bool byDestructor : {false, true}) {
        SCOPED_TRACE(byDestructor ? "destructor" : "flush");
        Fixture f;
        ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json::array({mine.json()})));
        {
            // The inner block ends the object before the store is read. In the destructor case
            // that is the only thing that can write, because the delay is ten seconds and no event
            // loop runs.
            Persistence persistence(f.store, f.settings, nullptr, 10s);
            persistence.restore();
            persistence.designChanged(mine.merged({{"name", "Last edit"}}));
            persistence.rowsChanged(rows(R"([{"id":"last"}])"));
            EXPECT_TRUE(persistence.hasPendingWrites());
            if (!byDestructor) {
                persistence.flush();
                EXPECT_FALSE(persistence.hasPendingWrites());
            }
        }
        EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"last"}])");
        EXPECT_EQ(f.stored(kMyTemplatesKey),
                  Json::array({mine.merged({{"name", "Last edit"}}).json()}).dump());

        // And the next start restores them.
        Persistence next(f.store, f.settings, nullptr, kShort);
        f.events.clear();
        f.record(next);
        next.restore();
        const std::vector<std::string> expected = {"designs 1", R"(rows [{"id":"last"}])", "load finished"};
        EXPECT_EQ(f.events, expected);
    }
}

// With background writes (as the window runs), the start-up restore reads and parses the
// stores on the writer thread: restore() returns at once and the window shows before the work
// is in. What the user does meanwhile stays: rows made before the stored ones arrive follow
// them (and the list with both is stored), and a design saved meanwhile goes in with the stored
// designs instead of replacing them.
TEST(Persistence, TheStartUpReadIsOffTheWindowsThreadAndKeepsWhatTheUserDidMeanwhile)
{
    Fixture f;
    const Template old = design("custom-1", "Old");
    ASSERT_TRUE(f.store.setJson(kProductsKey, Json::parse(R"([{"id":"a"},{"id":"b"}])")));
    ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json::array({old.json()})));
    Persistence persistence(f.store, f.settings, nullptr, 20ms);
    // Has to come before `restore()`, as it decides whether the stores are read on this thread or
    // on the writer thread.
    persistence.setBackgroundWrites(true);
    f.record(persistence);
    persistence.restore();
    // No event loop has run since the call, so the result cannot have been delivered yet.
    EXPECT_FALSE(persistence.loadFinished());
    EXPECT_TRUE(f.events.empty());

    // Before the stored rows arrive, the user makes a row of their own.
    persistence.rowsChanged(rows(R"([{"id":"mine","name":"Tea"}])"));
    ASSERT_TRUE(waitUntil([&] { return persistence.loadFinished(); }));
    // The load announces the merged list: the stored rows in their order, then the row the user
    // made.
    EXPECT_EQ(f.events, (std::vector<std::string>{
                            "designs 1", R"(rows [{"id":"a"},{"id":"b"},{"id":"mine","name":"Tea"}])",
                            "load finished"}));
    // Stores the merged list without waiting for the delay, so the next start below finds three
    // rows.
    persistence.flush();
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"a"},{"id":"b"},{"id":"mine","name":"Tea"}])");

    // A second start: the user saves a design before the stored ones arrive.
    f.events.clear();
    Persistence next(f.store, f.settings, nullptr, 20ms);
    next.setBackgroundWrites(true);
    f.record(next);
    next.restore();
    const Template fresh = design("custom-2", "Fresh");
    // Called while the stored designs are still on their way and without running the event loop.
    // The function passed in nevertheless receives the old design, so the call has to bring the
    // stored list in before it applies the change.
    ASSERT_TRUE(next.changeUserDesigns(
        [&](std::vector<Template> designs) {
            designs.push_back(fresh);
            return designs;
        },
        Persistence::IfNotStored::KeepForRetry));
    EXPECT_EQ(f.stored(kMyTemplatesKey), Json::array({old.json(), fresh.json()}).dump());
    ASSERT_EQ(next.userDesigns().size(), 2u);
    // The restored list was announced with its one design, before the new one was added.
    EXPECT_EQ(f.events.front(), "designs 1");
}

TEST(Persistence, BackgroundRowWritesKeepTheirOrderAndAreWaitedForAtQuit)
{
    Fixture f;
    WriteLog log(f.path);
    // A list this long keeps the writer thread busy for a while, so the short one that follows has
    // a chance to overtake it if the order is not kept.
    ProductList many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)}, {"name", "Item"}}});
    {
        Persistence persistence(f.store, f.settings, nullptr, 20ms);
        persistence.setBackgroundWrites(true);
        persistence.restore();
        persistence.rowsChanged(many);
        spin(60); // the timer ran out: the long list is on its way on the writer thread
        // Changed again half a second before quitting, and quit before the timer runs out.
        persistence.rowsChanged(rows(R"([{"id":"last"}])"));
        // Has to deal with two things at once: the long list handed to the writer thread earlier
        // and the short one whose timer is still running.
        persistence.flush();
        EXPECT_FALSE(persistence.hasPendingWrites());
    }
    const std::vector<std::string> written = log.values(kProductsKey);
    // Exactly two writes, the long list first. In the opposite order the outdated rows would be
    // what the next start restores.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(Json::parse(written[0]).size(), many.size());
    EXPECT_EQ(written[1], R"([{"id":"last"}])");

    Persistence next(f.store, f.settings, nullptr, kShort);
    f.record(next);
    next.restore();
    EXPECT_EQ(f.events, (std::vector<std::string>{R"(rows [{"id":"last"}])", "load finished"}));
}

// Records what the window would show of failed writes.
struct Failures {
    explicit Failures(Persistence& persistence) : persistence(persistence)
    {
        QObject::connect(&persistence, &Persistence::saveFailed,
                         [this](const Error& cause) { told.push_back(cause.key.toStdString()); });
        QObject::connect(&persistence, &Persistence::saveFailureChanged, [this] { ++changes; });
    }
    // The cause in force at this moment, while `told` keeps each cause that was announced. A
    // failure that goes on shows here without adding to `told`.
    std::string now() const
    {
        return persistence.saveFailure() ? persistence.saveFailure()->key.toStdString() : "(none)";
    }
    Persistence& persistence;
    std::vector<std::string> told;
    // Counts both directions, so one failure that appears and later clears makes two.
    int changes = 0;
};

// Another program holds the store's write lock while the user works: the data is read at
// start as usual, each autosave gives up at once and stays waiting with the lock as its cause
// (the user is told once), and once the lock is gone the retry stores the newest rows and the
// design without another edit.
TEST(Persistence, AutosavesThatMeetALockWaitAndAreStoredOnceItGoes)
{
    Fixture f;
    const Template mine = design("custom-1", "Mine");
    ASSERT_TRUE(f.store.setJson(kProductsKey, Json::parse(R"([{"id":"kept"}])")));
    ASSERT_TRUE(f.store.setJson(kMyTemplatesKey, Json::array({mine.json()})));
    // Taken after seeding, since the seeding itself has to write.
    test::StoreLockHolder holder(f.path);
    ASSERT_TRUE(holder.holding());
    Persistence persistence(f.store, f.settings, nullptr, 20ms, 100ms);
    persistence.setBackgroundWrites(true);
    f.record(persistence);
    Failures failures(persistence);
    std::vector<std::string> saved;
    QObject::connect(&persistence, &Persistence::designSaved,
                     [&saved](const Template& d) { saved.push_back(d.name()); });
    persistence.designChanged(startTemplate());
    restoreAndWait(persistence);
    EXPECT_EQ(f.events, (std::vector<std::string>{"designs 1", R"(rows [{"id":"kept"}])", "load finished"}));

    persistence.rowsChanged(rows(R"([{"id":"first"}])"));
    // Four times the autosave delay, so the first attempt has been made and has met the lock.
    spin(80);
    EXPECT_EQ(failures.now(), kStoreLocked);
    EXPECT_TRUE(persistence.hasPendingWrites());
    // A second kind of work joins the waiting rows, and the rows themselves are replaced by newer
    // ones. After the release only "newest" may be stored, not "first".
    persistence.designChanged(mine.merged({{"name", "Edited"}}));
    persistence.rowsChanged(rows(R"([{"id":"newest"}])"));
    spin(80);
    // Still one entry after further attempts, because the cause has not changed.
    EXPECT_EQ(failures.told, std::vector<std::string>{kStoreLocked});
    // `designSaved` must wait for a write that succeeded; sent earlier, it would report an edit as
    // stored that is not in the file.
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"kept"}])");

    holder.release();
    // Nothing is edited after the release, so only a retry started by `Persistence` itself can
    // clear the failure.
    ASSERT_TRUE(waitUntil([&] { return !persistence.saveFailure(); }));
    EXPECT_FALSE(persistence.hasPendingWrites());
    EXPECT_EQ(f.stored(kProductsKey), R"([{"id":"newest"}])");
    EXPECT_EQ(f.stored(kMyTemplatesKey), Json::array({mine.merged({{"name", "Edited"}}).json()}).dump());
    EXPECT_EQ(saved, std::vector<std::string>{"Edited"});
    // Once from no failure to the lock, once back to none.
    EXPECT_EQ(failures.changes, 2);
    EXPECT_EQ(failures.told.size(), 1u);
}

// The whole file is held by another program at start: nothing can be read, and the user is
// told why. A design saved meanwhile is kept waiting rather than written over the designs
// that were never read; once the file is free, the rows come in and the designs are stored
// side by side.
TEST(Persistence, SavedDataThatCouldNotBeReadIsNeverWrittenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keyval-store.sqlite");
    const Template old = design("custom-1", "Old");
    {
        // The seeding store is closed at the end of this block, before the whole file is locked;
        // the store under test is opened only afterwards.
        KeyValueStore seed(path);
        ASSERT_TRUE(seed.setJson(kProductsKey, Json::parse(R"([{"id":"kept"}])")));
        ASSERT_TRUE(seed.setJson(kMyTemplatesKey, Json::array({old.json()})));
    }
    test::StoreLockHolder holder(path, true);
    ASSERT_TRUE(holder.holding());
    KeyValueStore store(path);
    LocalSettings settings(path);
    Fixture events; // only for recording; its own store stays unused
    Persistence persistence(store, settings, nullptr, 20ms, 100ms);
    events.record(persistence);
    std::vector<std::string> problems;
    QObject::connect(&persistence, &Persistence::restoreProblem, [&](const Error& cause, bool read) {
        problems.push_back(cause.key.toStdString() + (read ? " read" : " unread"));
    });
    std::vector<std::size_t> designLists;
    QObject::connect(&persistence, &Persistence::userDesignsChanged,
                     [&](const std::vector<Template>& d) { designLists.push_back(d.size()); });
    persistence.restore();
    // The load counts as finished even though nothing was read, but neither rows nor designs are
    // announced, so an unreadable store is not shown as an empty one.
    EXPECT_EQ(events.events, std::vector<std::string>{"load finished"});
    EXPECT_EQ(problems, std::vector<std::string>{std::string(kStoreLocked) + " unread"});

    const Template fresh = design("custom-2", "New");
    // The new design is appended to whatever list the function is given. Because the change is
    // kept as a function, it can be applied again later to the real stored list. The status
    // reports the failure at once, with the lock as its cause.
    const Status written = persistence.changeUserDesigns(
        [&](std::vector<Template> designs) {
            designs.push_back(fresh);
            return designs;
        },
        Persistence::IfNotStored::KeepForRetry);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().key, kStoreLocked);
    ASSERT_TRUE(persistence.saveFailure());
    EXPECT_EQ(persistence.saveFailure()->key, kStoreLocked);

    holder.release();
    // Both conditions are needed: the failure has to be cleared and the kept design has to be
    // written.
    EXPECT_TRUE(waitUntil([&] { return !persistence.saveFailure() && !persistence.hasPendingWrites(); }));
    // Dereferences the result and the value in it without a check, so it may be used only for keys
    // that are present and readable.
    const auto stored = [&store](const char* key) { return (**store.getJson(key)).dump(); };
    EXPECT_EQ(stored(kMyTemplatesKey), Json::array({old.json(), fresh.json()}).dump());
    ASSERT_FALSE(events.events.empty());
    // The rows arrive after "load finished", from a later read once the lock is gone.
    EXPECT_EQ(events.events.back(), R"(rows [{"id":"kept"}])");
    EXPECT_EQ(stored(kProductsKey), R"([{"id":"kept"}])");
    ASSERT_FALSE(designLists.empty());
    EXPECT_EQ(designLists.back(), 2u);
    EXPECT_EQ(persistence.userDesigns().size(), 2u);
}

// Started on a full disk: the work is restored and the user told that changes cannot be saved;
// an autosave then fails with the disk as its cause (told once), and is stored once there is
// space, without another edit.
TEST(PersistenceFullDisk, StartOnAFullDiskRestoresTheWorkAndSavesOnceThereIsSpace)
{
    test::SmallDisk disk;
    // Skips the test where such a disk cannot be set up.
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString path = disk.folder() + "/keyval-store.sqlite";
    const Template mine = design("custom-1", "Mine");
    {
        KeyValueStore seed(path);
        ASSERT_TRUE(seed.setJson(kProductsKey, Json::parse(R"([{"id":"kept"}])")));
        ASSERT_TRUE(seed.setJson(kMyTemplatesKey, Json::array({mine.json()})));
    }
    // Filled after the seeding store is closed, so the seeded data is complete on the disk.
    disk.fill();
    KeyValueStore store(path);
    LocalSettings settings(path);
    Fixture events; // only for recording; its own store stays unused
    Persistence persistence(store, settings, nullptr, 20ms, 100ms);
    events.record(persistence);
    Failures failures(persistence);
    std::vector<std::string> problems;
    QObject::connect(&persistence, &Persistence::restoreProblem, [&](const Error& cause, bool read) {
        problems.push_back(cause.key.toStdString() + (read ? " read" : " unread"));
    });
    persistence.restore();
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"designs 1", R"(rows [{"id":"kept"}])", "load finished"}));
    // The flag tells the two situations apart: here the data was read and only saving is
    // impossible, while the locked file above reported it as unread.
    EXPECT_EQ(problems, std::vector<std::string>{std::string(kStoreDiskFull) + " read"});

    // 2000 names of 200 characters come to at least 400,000 bytes. A tiny list might fit into
    // space the file already has and be stored despite the full disk.
    ProductList many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(ProductRow{Json{{"id", "r" + std::to_string(i)}, {"name", std::string(200, 'n')}}});
    persistence.rowsChanged(many);
    spin(80);
    EXPECT_EQ(failures.now(), kStoreDiskFull);
    EXPECT_EQ(failures.told, std::vector<std::string>{kStoreDiskFull});
    EXPECT_TRUE(persistence.hasPendingWrites());

    disk.free();
    // As with the lock, no edit follows, so the waiting rows have to be stored by a retry.
    EXPECT_TRUE(waitUntil([&] { return !persistence.saveFailure() && !persistence.hasPendingWrites(); }));
    EXPECT_EQ((**store.getJson(kProductsKey)).size(), many.size());
    // The recovery announces no further failure; the user was told once in all.
    EXPECT_EQ(failures.told.size(), 1u);
}
