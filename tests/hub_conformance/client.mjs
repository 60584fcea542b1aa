// The official SignalR client against the loopback hub: negotiate, handshake,
// invocations and their completions, server calls (two records in one
// frame), pings both ways and an automatic reconnect after a drop.
// Arguments: the hub's port and the folder npm installed the package into.
import { createRequire } from "node:module";
import path from "node:path";

const [port, installDir] = process.argv.slice(2);
const require = createRequire(path.join(installDir, "package.json"));
const signalR = require("@microsoft/signalr");

const fail = (why) => {
  console.error(`conformance: ${why}`);
  process.exit(1);
};
const check = (ok, why) => {
  if (!ok) fail(why);
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
setTimeout(() => fail("timed out"), 20000).unref();

const conn = new signalR.HubConnectionBuilder()
  .withUrl(`https://localhost:${port}/ChatHub`)
  .withAutomaticReconnect([0, 100, 200, 300])
  .configureLogging(signalR.LogLevel.Warning)
  .build();
// Short enough that only the hub's pings can hold a quiet connection.
conn.serverTimeoutInMilliseconds = 500;
conn.keepAliveIntervalInMilliseconds = 100;

const lines = [];
const notices = [];
let reconnecting = 0;
let stopping = false;
let reconnected;
const back = new Promise((resolve) => {
  reconnected = resolve;
});
// Handlers return nothing: a value would be a result the hub never asked for.
conn.on("ChatWorld", (result, uid, name, text) => {
  lines.push({ result, uid, name, text });
});
conn.on("NtfyNotice", (type, json) => {
  notices.push({ type, json });
});
conn.onreconnecting(() => {
  reconnecting += 1;
});
conn.onreconnected(() => reconnected());
conn.onclose((error) => {
  if (!stopping) fail(`closed: ${error}`);
});

await conn.start();
await conn.invoke("ChatWorld", "hello");
const line = lines[0] ?? {};
check(lines.length === 1 && line.result === 0 && line.uid === Number.MAX_SAFE_INTEGER && line.name === "Me" &&
        line.text === "hello",
      `line before the completion: ${JSON.stringify(lines)}`);
check(notices.length === 1 && notices[0].type === 3 && notices[0].json === '{"a":1}',
      `notice: ${JSON.stringify(notices)}`);

let refusal = "";
try {
  await conn.invoke("BlockAdd", 5);
} catch (e) {
  refusal = String(e?.message ?? e);
}
check(refusal.includes("hub method threw"), `refused invocation: "${refusal}"`);

await sleep(1200);
check(reconnecting === 0 && conn.state === signalR.HubConnectionState.Connected,
      "the hub's pings did not hold a quiet connection");

await conn.send("Drop");
await back;
check(reconnecting === 1, `reconnecting ${reconnecting} times`);
await conn.invoke("ChatWorld", "again");
check(lines.length === 2 && lines[1].text === "again", `line after the reconnect: ${JSON.stringify(lines)}`);

stopping = true;
await conn.stop();
console.log("conformance: ok");
process.exit(0);
