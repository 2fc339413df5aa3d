// Placeholder until the front ends land.
namespace host {}
