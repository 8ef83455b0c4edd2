// The records the canvas gets for components, and the stored form of the
// settings both sides read.

#include "ComponentsFixture.h"

#include "componenteditors/ComponentRecords.h"
#include "componenteditors/ComponentSettings.h"

namespace {

// Makes components with given settings and links in the project, turns each into its record and
// compares the record's fields with the text. The settings tests at the end need no project and
// work on the text alone.
class ComponentRecordsTest : public ComponentsTest {
protected:
    // Sets the links before the record is made, since some kinds resolve positions among them. A
    // record of another type is reported with its settings and comes back as null. The check does
    // not end the function, because a fatal one is not allowed where a value is returned.
    template <typename T>
    std::unique_ptr<T> Record(int32_t kind, const std::string& settings, const TObjectVector& links = {}) {
        TTesObjRef component = NewComponent(kind, settings);
        component.SetLinks(xn::ComponentLinks, links, false);
        std::unique_ptr<ComponentData> made(MakeComponentRecord(component, nullptr));
        auto* typed = dynamic_cast<T*>(made.get());
        EXPECT_NE(typed, nullptr) << settings;
        // Ownership moves to the returned pointer only after the cast has succeeded; otherwise
        // made still deletes the record.
        if (typed != nullptr) made.release();
        return std::unique_ptr<T>(typed);
    }
};

TEST_F(ComponentRecordsTest, ATransformReadsItsMembersAndTheOldUniformScale) {
    struct Case {
        const char* settings;
        float x, y, scaleX, scaleY;
    };
    // Text that cannot be read leaves the record's own values, so the scale stays 1. Text that can
    // be read sets every member: with scx 3 and sc 2 the vertical scale falls back to sc and
    // becomes 2, and with pos alone both scales become 0.
    const Case cases[] = {
        {"", 0, 0, 1, 1},                      // never written: the record's own values
        {"{'sc':2}", 0, 0, 2, 2},              // one scale for both axes
        {"{'scx':3,'sc':2}", 0, 0, 3, 2},      // an axis of its own wins
        {"{'pos':{'x':5,'y':7}}", 5, 7, 0, 0}, // missing keys read as zero, not as defaults
        {"not json", 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        auto record = Record<TransformComponent>(kComponentTransform, c.settings);
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(record->x, c.x) << c.settings;
        EXPECT_FLOAT_EQ(record->y, c.y) << c.settings;
        EXPECT_FLOAT_EQ(record->scaleX, c.scaleX) << c.settings;
        EXPECT_FLOAT_EQ(record->scaleY, c.scaleY) << c.settings;
        EXPECT_FLOAT_EQ(record->rotation, 0) << c.settings;
        // A transform offers itself as a placement, and that view must carry the same values as
        // the record's fields.
        ASSERT_NE(record->Placement(), nullptr);
        EXPECT_FLOAT_EQ(record->Placement()->scaleX, c.scaleX) << c.settings;
    }
}

TEST_F(ComponentRecordsTest, LinkPositionsPathsAndPointListsAsTheKindsStoreThem) {
    const TTesObjRef other = Bee();
    // There are two links, at positions 0 and 1, so 5 is out of range. The reference stays empty
    // and the record is made all the same.
    auto particles = Record<ParticleComponent>(kComponentParticle, "{'pt':5}", {other, other});
    EXPECT_TRUE(particles->particles.IsEmpty()) << "a position past the links names nothing";

    // Seven numbers make three points; the 7 at the end is dropped.
    auto edges = Record<Box2DFixtureEdgesComponent>(kComponentBox2DEdges, "{'p':[0,0,100,0,100,50,7]}");
    ASSERT_EQ(edges->points.size(), 3u) << "pairs in order; an odd last number has no partner";
    EXPECT_EQ(edges->points[2].x, 100);
    EXPECT_EQ(edges->points[2].y, 50);

    // The prefix is cut off on reading, while the tile map's path below has none and is taken as
    // it stands.
    auto movie = Record<MovieComponent>(kComponentMovie, "{'m':'tespath:videos/a.ogv','b':0}");
    EXPECT_EQ(movie->movie, L"videos/a.ogv");
    auto tmx = Record<TMXComponent>(kComponentTMX, "{'f':'maps/a.tmx'}");
    EXPECT_EQ(tmx->file, L"maps/a.tmx");

    auto box = Record<Box2DFixtureBoxComponent>(kComponentBox2DBox, "{'b':{'x':1,'y':2,'w':3}}");
    EXPECT_EQ(box->box.w, 3);
    EXPECT_EQ(box->box.h, 0);
}

// Callers have to expect null, both for a kind that has no record and for an empty component
// reference.
TEST_F(ComponentRecordsTest, AKindWithoutARecordGivesNone) {
    EXPECT_EQ(MakeComponentRecord(NewComponent(5, "{}"), nullptr), nullptr);
    EXPECT_EQ(MakeComponentRecord(TTesObjRef(), nullptr), nullptr);
}

TEST(ComponentSettingsText, QuotesSwapAndAnApostropheInATextSurvives) {
    rapidjson::Document document;
    ASSERT_TRUE(ReadComponentSettings("{'sh':'BeeFlight','speed':40}", document));
    EXPECT_EQ(WriteComponentSettings(document), "{'sh':'BeeFlight','speed':40}") << "texts without an apostrophe keep their form";
    // An apostrophe would end the text in the stored form, so it is written as an escape. Reading
    // turns the escape back into the character, and the name comes through unchanged.
    document["sh"].SetString("Robin's", document.GetAllocator());
    const std::string stored = WriteComponentSettings(document);
    EXPECT_EQ(stored, "{'sh':'Robin\\u0027s','speed':40}");
    rapidjson::Document again;
    ASSERT_TRUE(ReadComponentSettings(stored, again));
    EXPECT_STREQ(again["sh"].GetString(), "Robin's");
    EXPECT_EQ(again["speed"].GetInt(), 40);
    // Nested far deeper than real settings. Reading has to give up with false and not run out of
    // stack.
    const std::string deep = "{'a':" + std::string(400000, '[');
    for (const std::string& bad :
         {std::string(), std::string("[1,2]"), std::string("{'a':"), std::string("7"), deep}) {
        EXPECT_FALSE(ReadComponentSettings(bad, document)) << bad.substr(0, 20);
        // The document held valid settings before the loop. After a failure it must be an empty
        // object, neither the old content nor some other JSON type, so that callers can look up
        // members without checking the type first.
        EXPECT_TRUE(document.IsObject() && document.ObjectEmpty()) << bad.substr(0, 20);
        std::string text;
        // The variant with a buffer supplied by the caller has to keep the same promise on
        // failure.
        EXPECT_FALSE(ReadComponentSettingsInPlace(bad, text, document)) << bad.substr(0, 20);
        EXPECT_TRUE(document.IsObject() && document.ObjectEmpty()) << bad.substr(0, 20);
    }
}

} // namespace
