/*
 * Tests how TZOHub hands one event on to several outputs, and how TZOMultiElement builds, feeds
 * and frees a child container. Receivers and probes append to one shared log, events, which both
 * fixtures clear after the base setup, so a test can compare the exact order of what happened. A
 * value enters at the hub, passes through doChildInput of the multi element and reaches the
 * child's inner probe through the link element's Inputs. Deferred decides whether the child is
 * built with its parent or by the first input, and the tests pin when its start handlers run in
 * either case.
 */
#include "runtime_fixture.h"

#include "runtime/zoEditMulti.h"
#include "runtime/zoHub.h"
#include "runtime/zoMultiBase.h"
#include "runtime/zoMultiElement.h"

namespace {

using Log = std::vector<std::string>;
Log events;

// Hub receivers: the first changes its copy, every one records what came.
struct HubReceiver {
    std::string Name;
    void doTake(TData& data, uint16_t)
    {
        events.push_back(Name + ":" + AsString(data));
        // Each receiver spoils what it was given, so a hub that passed one record along would show
        // "spoiled" from the second output on.
        MakeString(data, "spoiled");
    }
};

class Hub : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        // Cleared after the base setup, which runs the start list, so that nothing logged there
        // counts.
        events.clear();
        EnableDispatch();
    }
};

TEST_F(Hub, FiresOutputsInOrderEachWithTheValueAsItArrived)
{
    HubReceiver zero{"0"}, one{"1"}, two{"2"};
    TZOHub hub;
    hub.SetOutputCount(3);
    hub.Outputs[0] = BindPoint(0, Bind<&HubReceiver::doTake>(&zero));
    hub.Outputs[1] = BindPoint(0, Bind<&HubReceiver::doTake>(&one));
    hub.Outputs[2] = BindPoint(0, Bind<&HubReceiver::doTake>(&two));

    TData data;
    MakeInteger(data, 6);
    SendEvent(BindPoint(0, Bind<&TZOHub::doInput>(&hub)), data);
    EXPECT_EQ((Log{"0:6", "1:6", "2:6"}), events);
    // The sender's own record still holds 6 although three receivers changed what they got.
    EXPECT_EQ(6, data.IntValue);
}

TEST_F(Hub, SkipsUnwiredOutputsAndIgnoresInputWithoutOutputs)
{
    HubReceiver one{"1"};
    TZOHub hub;
    hub.SetOutputCount(2);
    hub.Outputs[1] = BindPoint(0, Bind<&HubReceiver::doTake>(&one));
    SendInteger(BindPoint(0, Bind<&TZOHub::doInput>(&hub)), 3);
    EXPECT_EQ((Log{"1:3"}), events);

    hub.SetOutputCount(0);
    EXPECT_EQ(0, hub.OutputCount);
    EXPECT_TRUE(hub.Outputs.empty());
    SendInteger(BindPoint(0, Bind<&TZOHub::doInput>(&hub)), 4);
    // Still the one entry of the first send: without outputs the second adds nothing.
    EXPECT_EQ(1u, events.size());
}

// A scheme element that logs its creation, its freeing, its start and what
// reaches its input (which it changes, to show whose record it got).
struct Probe {
    std::string Name;
    explicit Probe(std::string name) : Name(std::move(name)) { events.push_back("new " + Name); }
    // A copy would log a "free" that has no "new" to match.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { events.push_back("free " + Name); }

    void Start() { events.push_back("start " + Name); }
    void doInput(TData& data, uint16_t index)
    {
        events.push_back("input " + Name + " " + AsString(data) + "@" + std::to_string(index));
        // Changes the record in place, so a sender sees 100 more only if its own record came
        // through.
        data.IntValue += 100;
    }
};

// Logs when its own memory goes, which is after its child scheme is freed.
struct ProbeMulti : TZOMultiElement {
    using TZOMultiElement::TZOMultiElement;
    // TestMain deletes through a ProbeMulti pointer, so this overload is the one chosen.
    static void operator delete(void* memory)
    {
        events.push_back("free multi");
        ::operator delete(memory);
    }
};

struct TestMain;

// A child container built by the generated-container protocol: top element,
// its edit element, the inner elements; wires; a form-like start handler;
// freed in reverse creation order.
struct TestChild : TClassMultiBase {
    TestMain* Parent;
    Probe* Top;
    TZOEditMulti* Link;
    Probe* Inner;

    TestChild(TZOMultiElement* multi, TestMain* parent)
        : Parent(parent)
    {
        Top = new Probe("top");
        AddStartHandler<&Probe::Start>(Top);
        Link = new TZOEditMulti;
        Link->Inputs.resize(1);
        Inner = new Probe("inner");
        EditMulti = Link;
        Link->Owner = this;
        Link->Multi = multi;
        // The receiver's index 3 differs from the input's position 0 on purpose of the log:
        // entries end in "@3" only if the wire's own index is delivered.
        Link->Inputs[0] = BindPoint(3, Bind<&Probe::doInput>(Inner));
    }
    ~TestChild() override
    {
        delete Inner;
        delete Link;
        delete Top;
    }

    // The owner arrives untyped and must be the TestMain. The container itself is reached again
    // through the link's Owner.
    static TZOEditMulti* Create(TZOMultiElement* multi, void*, void* owner)
    {
        return (new TestChild(multi, static_cast<TestMain*>(owner)))->EditMulti;
    }
};

// A main container: a form-like first element, a hub feeding the multi
// element, a last element.
struct TestMain {
    Probe* Form;
    TZOHub* Hub;
    ProbeMulti* Scheme;
    Probe* Last;

    explicit TestMain(uint8_t deferred)
    {
        Form = new Probe("form");
        AddStartHandler<&Probe::Start>(Form);
        Hub = new TZOHub;
        Hub->SetOutputCount(1);
        Scheme = new ProbeMulti(nullptr);
        Scheme->Deferred = deferred;
        Scheme->Setup();
        Scheme->Owner = this;
        Last = new Probe("last");
        Hub->Outputs[0] = BindPoint(0, Bind<&TZOMultiElement::doChildInput>(Scheme));
        // With Deferred 0 this call builds the child, so Deferred and Owner are set before it, and
        // "new last" is logged ahead of "new top".
        Scheme->SetChildFactory(&TestChild::Create);
    }
    TestMain(const TestMain&) = delete;
    TestMain& operator=(const TestMain&) = delete;
    ~TestMain()
    {
        delete Last;
        delete Scheme;
        delete Hub;
        delete Form;
    }

    TEventPoint Input() { return BindPoint(0, Bind<&TZOHub::doInput>(Hub)); }
    // Goes round the hub, so the caller's record is not copied on its way to the child.
    TEventPoint SchemeInput(uint16_t index)
    {
        return BindPoint(index, Bind<&TZOMultiElement::doChildInput>(Scheme));
    }
};

class Scheme : public RuntimeTest {
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        events.clear();
    }
};

TEST_F(Scheme, EagerChildIsBuiltWithTheParentAndStartedByTheSingleRun)
{
    TestMain main(0);
    EXPECT_EQ((Log{"new form", "new last", "new top", "new inner"}), events);
    ASSERT_NE(nullptr, main.Scheme->Child);
    auto* child = static_cast<TestChild*>(main.Scheme->Child->Owner);
    EXPECT_EQ(&main, child->Parent);
    EXPECT_EQ(main.Scheme, child->Link->Multi);

    events.clear();
    EnableDispatch();
    RunStartHandlers();
    SendInteger(main.Input(), 5);
    EXPECT_EQ((Log{"start form", "start top", "input inner 5@3"}), events);
}

TEST_F(Scheme, OnDemandChildAfterTheStartRunsItsStartHandlersFirst)
{
    TestMain main(1);
    EnableDispatch();
    RunStartHandlers();
    EXPECT_EQ(nullptr, main.Scheme->Child);

    events.clear();
    SendInteger(main.Input(), 7);
    // The send itself builds the child, and as the start is already over, "start top" comes before
    // the value is delivered.
    EXPECT_EQ((Log{"new top", "new inner", "start top", "input inner 7@3"}), events);
    EXPECT_TRUE(Started);

    events.clear();
    SendInteger(main.Input(), 8);
    EXPECT_EQ((Log{"input inner 8@3"}), events);
}

TEST_F(Scheme, OnDemandChildBeforeTheStartLeavesItsHandlersToTheStart)
{
    TestMain main(1);
    EnableDispatch();
    SendInteger(main.Input(), 1);
    EXPECT_FALSE(Started);
    // The value is delivered although no start handler has run yet; "start top" waits for the run
    // below.
    EXPECT_EQ((Log{"new form", "new last", "new top", "new inner", "input inner 1@3"}), events);

    events.clear();
    RunStartHandlers();
    EXPECT_EQ((Log{"start form", "start top"}), events);
}

TEST_F(Scheme, ChildInputLendsTheCallersRecordAndIgnoresUnknownIndexes)
{
    TestMain main(0);
    EnableDispatch();
    RunStartHandlers();
    TData data;
    MakeInteger(data, 1);
    SendEvent(main.SchemeInput(0), data);
    // 1 plus the probe's 100: the probe wrote into data itself.
    EXPECT_EQ(101, data.IntValue);

    events.clear();
    // The child has one input, at index 0, so index 1 finds none and data stays at 101.
    SendEvent(main.SchemeInput(1), data);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(101, data.IntValue);
}

TEST_F(Scheme, FreeingTheMainContainerFreesEverythingInReverseCreationOrder)
{
    {
        TestMain main(0);
        // Runs the list while the probes still exist, since its handlers point at them.
        RunStartHandlers();
        events.clear();
    }
    EXPECT_EQ((Log{"free last", "free inner", "free top", "free multi", "free form"}), events);
}

TEST_F(Scheme, MultiElementWithoutChildFreesNothingElse)
{
    {
        TestMain main(1);
        RunStartHandlers();
        events.clear();
    }
    // No "free inner" or "free top": Deferred is 1 and nothing was sent, so there was never a
    // child.
    EXPECT_EQ((Log{"free last", "free multi", "free form"}), events);
}

}  // namespace
