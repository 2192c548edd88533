/*
 * Tells whether a payload has the elements its message type calls for, using a table built at
 * compile time. Check finds the type's row with Of and compares the payload through Fits; only on
 * a mismatch does it assemble a text from Carried and Describe, which is thrown or logged
 * depending on g_strict. Rows are found by position, so the table must follow the enum, and a
 * static_assert stops the build when it does not. g_strict is the one thing here that changes at
 * run time.
 */
#include "core/SendShape.h"

#include "engine/log/Log.h"

#include <initializer_list>

namespace {

constexpr SendArg kInt{PayloadKind::Int, {}};
constexpr SendArg kFloat{PayloadKind::Float, {}};
constexpr SendArg kDouble{PayloadKind::Double, {}};
constexpr SendArg kBool{PayloadKind::Bool, {}};
constexpr SendArg kString{PayloadKind::String, {}};
constexpr SendArg kNode{PayloadKind::Node, {}};
// SendArg keeps only a view of the name, so the text must outlive the table, as the literals below
// do. It has to equal the typeName in the payload's EnumValue letter for letter.
constexpr SendArg Enum(std::string_view type) {
    return {PayloadKind::Enum, type};
}

// Exactly these elements.
constexpr SendShape Args(std::initializer_list<SendArg> args) {
    SendShape shape;
    // count is the write position as well as the result: two elements fill slots 0 and 1 and leave
    // it at 2. A list longer than Payload::Capacity would index past the array, which the constant
    // evaluation of kShapes rejects.
    for (const SendArg& a : args) shape.args[shape.count++] = a;
    // Equal to count means there is no optional tail, leaving Fits a single length to accept.
    shape.optionalFrom = shape.count;
    return shape;
}
// These elements or none.
constexpr SendShape NoneOr(std::initializer_list<SendArg> args) {
    SendShape shape = Args(args);
    shape.optionalFrom = 0;
    return shape;
}

// The type is stored for InEnumOrder to compare; Of relies on the row's position and never reads
// it.
struct Entry {
    SendType type;
    SendShape shape;
};

// Message types nobody sends carry nothing.
constexpr Entry kShapes[] = {
    {SendType::TimeUpdate, Args({})},
    {SendType::LoadingProgress, Args({kFloat})},
    {SendType::SignChange, Args({})},
    {SendType::GradeChange, Args({kInt, kInt})},
    {SendType::ExpChange, Args({kInt, kInt, kInt})},
    {SendType::GoldChange, NoneOr({kDouble, kDouble})},
    {SendType::DiamondChange, Args({})},
    {SendType::ScoreChange, Args({kInt, kInt})},
    {SendType::RoleChange, Args({})},
    {SendType::SignDayChange, Args({kInt})},
    {SendType::TryUnLockItem, Args({kInt})},
    {SendType::UnLockItemSuccess, Args({Enum("ShopItemState")})},
    {SendType::UseItemChange, Args({kInt})},
    {SendType::TaskComplete, Args({kInt})},
    {SendType::TaskValueChange, Args({Enum("TaskType")})},
    {SendType::LangChange, Args({})},
    {SendType::RefreshSecondTime, Args({kString})},
    {SendType::StartBattle, Args({Enum("BattleState")})},
    {SendType::UseProp, Args({Enum("PropType"), kBool})},
    {SendType::LaunchMissile, Args({})},
    {SendType::Relive, Args({})},
    {SendType::BuildUnlock, Args({})},
    {SendType::CameraToLastLockBuild, Args({})},
    {SendType::CameraClosestChange, Args({})},
    {SendType::AddSoldier, Args({kDouble})},
    {SendType::CheckCanAdd, Args({})},
    {SendType::SpawnZombie, Args({kInt, kInt, kInt})},
    {SendType::CarMoveProgress, Args({kFloat, kBool})},
    {SendType::CheckTutorial, NoneOr({kNode})},
};

// Row i must hold the enum value first + i: with first at 1, row 4 has to be ExpChange, which is
// 5. The final length comparison catches a type added at the end with a name but no row.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kShapes); ++i)
        if (static_cast<long long>(kShapes[i].type) != EnumFirst<SendType>() + static_cast<long long>(i))
            return false;
    return std::size(kShapes) == EnumNames<SendType>::names.size();
}
static_assert(InEnumOrder(), "one shape per SendType, in enum order");

#ifdef NDEBUG
bool g_strict = false;
#else
bool g_strict = true;
#endif

std::string ArgName(const SendArg& arg) {
    return std::string(arg.kind == PayloadKind::Enum ? arg.enumType : KindName(arg.kind));
}

std::string Carried(const Payload& payload) {
    std::string text = "(";
    for (std::size_t i = 0; i < payload.Count(); ++i) {
        if (i > 0) text += ", ";
        const PayloadKind kind = payload.KindAt(i);
        text += kind == PayloadKind::Enum ? std::string(std::get<EnumValue>(payload.At(i)).typeName)
                                          : std::string(KindName(kind));
    }
    return text + ")";
}

} // namespace

const SendShape* SendShape::Of(SendType type) {
    // Signed arithmetic lets a value below the enum show up as a negative index. DiamondChange (7)
    // gives row 6, while 0 gives -1 and 30 gives 29, both answered with null.
    const long long index = static_cast<long long>(type) - EnumFirst<SendType>();
    if (index < 0 || index >= static_cast<long long>(std::size(kShapes))) return nullptr;
    return &kShapes[static_cast<std::size_t>(index)].shape;
}

bool SendShape::Fits(const Payload& payload) const {
    const std::size_t n = payload.Count();
    // The two permitted lengths are the full one and the one without the tail. GoldChange has
    // count 2 and optionalFrom 0, so it takes 0 or 2 elements and refuses 1.
    if (n != count && n != optionalFrom) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const SendArg& want = args[i];
        // The kind is compared first because std::get throws when the value holds something other
        // than an EnumValue.
        if (payload.KindAt(i) != want.kind) return false;
        if (want.kind == PayloadKind::Enum && std::get<EnumValue>(payload.At(i)).typeName != want.enumType)
            return false;
    }
    return true;
}

std::string SendShape::Describe() const {
    const auto list = [this](std::size_t n) {
        std::string text = "(";
        for (std::size_t i = 0; i < n; ++i) text += (i > 0 ? ", " : "") + ArgName(args[i]);
        return text + ")";
    };
    return optionalFrom == count ? list(count) : list(optionalFrom) + " or " + list(count);
}

bool SendShape::Check(SendType type, const Payload& payload) {
    const SendShape* shape = Of(type);
    if (shape && shape->Fits(payload)) return true;
    const std::string text =
        shape ? "message " + Name(type) + " carries " + Carried(payload) + ", expected " + shape->Describe()
              : "message type " + Name(type) + " is not a SendType";
    if (g_strict) throw PayloadError(text);
    engine::Log::Error(text);
    return false;
}

void SendShape::SetStrict(bool strict) {
    g_strict = strict;
}

bool SendShape::Strict() {
    return g_strict;
}
