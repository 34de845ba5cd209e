#include "Protocol.h"

namespace hh::net {

std::string_view opName(Op op) {
    switch (op) {
        case Op::Hello:
            return "Hello";
        case Op::Ping:
            return "Ping";
        case Op::JoinLobby:
            return "JoinLobby";
        case Op::LeaveLobby:
            return "LeaveLobby";
        case Op::CreateRoom:
            return "CreateRoom";
        case Op::JoinRoom:
            return "JoinRoom";
        case Op::JoinRandom:
            return "JoinRandom";
        case Op::LeaveRoom:
            return "LeaveRoom";
        case Op::SetProperties:
            return "SetProperties";
        case Op::Rpc:
            return "Rpc";
        case Op::Instantiate:
            return "Instantiate";
        case Op::Destroy:
            return "Destroy";
        case Op::TransferOwnership:
            return "TransferOwnership";
        case Op::SetMaster:
            return "SetMaster";
        case Op::StreamBatch:
            return "StreamBatch";
        case Op::LoadScene:
            return "LoadScene";
        case Op::FindFriends:
            return "FindFriends";
        case Op::ModeratorKick:
            return "ModeratorKick";
        case Op::VoteKickStart:
            return "VoteKickStart";
        case Op::VoteKickAgree:
            return "VoteKickAgree";
        default:
            return "event";
    }
}

}  // namespace hh::net
