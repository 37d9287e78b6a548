// Every generated schema file registers its descriptor with protobuf's
// generated pool from a static initialiser, which parses the whole file
// description: for all the schemas together a few million instructions before
// main() runs, on every start, for reflection the client's start-up never
// uses. Reflection registers a file itself the first time one of its
// messages is asked for its descriptor or reflection, and nothing here looks
// a message up by name in the generated pool, so the link routes those
// initialisers to this function, which leaves the registration to that
// first use. Serialising and parsing do not use descriptors at all.
extern "C" void __wrap__ZN6google8protobuf8internal20AddDescriptorsRunnerC1EPKNS1_15DescriptorTableE(void*,
                                                                                                      const void*)
{
}
