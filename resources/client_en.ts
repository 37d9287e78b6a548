<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Linguist</name>
    <message>
        <source>AboutBREL</source>
        <translation>About Tessarin...</translation>
    </message>
</context>
</TS>
