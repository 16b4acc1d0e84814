#include "app/tool/GameJson.h"

#include "app/tool/JsonOut.h"

namespace tilewick::tool {
namespace {

template <typename Range>
void IntArray(JsonOut& json, const Range& values) {
    json.BeginArray();
    for (auto v : values) json.Int(v);
    json.EndArray();
}

void WritePiece(JsonOut& json, const std::optional<core::Piece>& piece) {
    if (!piece) {
        json.Null();
        return;
    }
    json.BeginObject()
        .Key("uid")
        .Int(piece->Uid())
        .Key("shape")
        .String(piece->Shape()->Id)
        .Key("color")
        .Int(piece->Color())
        .EndObject();
}

void WriteState(JsonOut& json, const core::GameState& game) {
    json.BeginObject().Key("board");
    IntArray(json, game.Board());
    json.Key("hand").BeginArray();
    for (const auto& piece : game.Hand()) WritePiece(json, piece);
    json.EndArray()
        .Key("score")
        .Int(game.Score())
        .Key("combo")
        .Int(game.Combo())
        .Key("comboMovesLeft")
        .Int(game.ComboMovesLeft())
        .Key("bestCombo")
        .Int(game.BestCombo())
        .Key("lines")
        .Int(game.Lines())
        .Key("allClears")
        .Int(game.AllClears())
        .Key("isOver")
        .Bool(game.IsOver())
        .EndObject();
}

void WriteResult(JsonOut& json, const core::MoveResult& r) {
    json.BeginObject().Key("slot").Int(r.Slot).Key("piece");
    WritePiece(json, r.Piece);
    json.Key("col").Int(r.Col).Key("row").Int(r.Row).Key("placedCells");
    IntArray(json, r.PlacedCells);
    json.Key("rows");
    IntArray(json, r.Clears->Rows);
    json.Key("cols");
    IntArray(json, r.Clears->Cols);
    json.Key("cells");
    IntArray(json, r.Clears->Cells);
    json.Key("clearedColors");
    IntArray(json, r.ClearedColors);
    json.Key("combo")
        .Int(r.Combo)
        .Key("score")
        .BeginObject()
        .Key("placement")
        .Int(r.Score.Placement)
        .Key("clearBase")
        .Int(r.Score.ClearBase)
        .Key("clear")
        .Int(r.Score.Clear)
        .Key("total")
        .Int(r.Score.Total)
        .Key("multiplier")
        .Int(r.Score.Multiplier)
        .EndObject()
        .Key("allClear")
        .Bool(r.AllClear)
        .Key("trayRefilled")
        .Bool(r.TrayRefilled)
        .Key("gameOver")
        .Bool(r.GameOver)
        .EndObject();
}

}  // namespace

std::string StartLine(const core::GameState& game) {
    JsonOut json;
    json.BeginObject().Key("event").String("start").Key("seed").UInt(game.Seed()).Key("state");
    WriteState(json, game);
    json.EndObject();
    return json.Str();
}

std::string MoveLine(int32_t slot, int32_t col, int32_t row, const std::optional<core::MoveResult>& result,
                     const core::GameState& game) {
    JsonOut json;
    json.BeginObject().Key("event").String("move").Key("slot").Int(slot).Key("col").Int(col).Key("row").Int(
        row);
    json.Key("result");
    if (result) {
        WriteResult(json, *result);
    } else {
        json.Null();
    }
    json.Key("state");
    WriteState(json, game);
    json.EndObject();
    return json.Str();
}

}  // namespace tilewick::tool
