<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page width="210" height="148.5" orientation="portrait" margin-left="10" margin-top="7" margin-right="10" margin-bottom="6" offset-x="0" offset-y="0"/>
  <band type="page-header" height="57">
    <picture name="PicLogo1" x="0" y="0" width="30" height="17"/>
    <picture name="picQRCode1" x="164" y="0" width="17" height="17"/>
    <text name="txtTitle1" x="32" y="1.53" width="130" height="10.94" font="Noto Serif CJK SC" size="20" bold="true" color="#1f3a68" align="center" valign="middle" shrink="true">[s.ReceiptTitle]</text>
    <line name="lnTitleA1" x="58" y="12.77" width="78" height="0" line-width="0.45" line-color="#1f3a68"/>
    <line name="lnTitleB1" x="58" y="13.27" width="78" height="0" line-color="#1f3a68"/>
    <text name="txtDate1" x="32" y="15.18" width="65" height="5.82" size="8.5" color="#1f3a68" valign="bottom">开票日期：[d.mReceiptDate:yyyy-MM-dd]</text>
    <text name="txtReceiptNO1" x="97" y="15.18" width="65" height="5.82" size="11" bold="true" color="#c00000" align="right" valign="bottom">No. [d.mReceiptNO]</text>
    <text name="lblRoomNo1" x="0" y="23" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房号</text>
    <text name="txtRoomNo1" x="15" y="23" width="30.25" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRoomNo]</text>
    <text name="lblPrice1" x="45.25" y="23" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房价</text>
    <text name="txtPrice1" x="60.25" y="23" width="30.25" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPrice:0.00] 元/晚</text>
    <text name="lblDays1" x="90.5" y="23" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">天数</text>
    <text name="txtDays1" x="105.5" y="23" width="30.25" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDays:0.##] 晚</text>
    <text name="lblCharge1" x="135.75" y="23" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">房费</text>
    <text name="txtCharge1" x="150.75" y="23" width="30.25" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCharge:0.00] 元</text>
    <text name="lblCheckIn1" x="0" y="29.5" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">入住时间</text>
    <text name="txtCheckIn1" x="15" y="29.5" width="75.5" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckIn:yyyy-MM-dd HH:mm]</text>
    <text name="lblCheckOut1" x="90.5" y="29.5" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">退房时间</text>
    <text name="txtCheckOut1" x="105.5" y="29.5" width="75.5" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mCheckOut:yyyy-MM-dd HH:mm]</text>
    <text name="lblDeposit1" x="0" y="36" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金</text>
    <text name="txtDeposit1" x="15" y="36" width="30.25" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDeposit:0.00]</text>
    <text name="lblDepositBig1" x="45.25" y="36" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">押金大写</text>
    <text name="txtDepositBig1" x="60.25" y="36" width="62.25" height="6.5" font="Noto Serif CJK SC" size="10" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mDepositBig]</text>
    <text name="lblTotal1" x="0" y="42.5" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计</text>
    <text name="txtTotal1" x="15" y="42.5" width="30.25" height="6.5" size="9.5" bold="true" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">¥[d.mTotal:0.00]</text>
    <text name="lblTotalBig1" x="45.25" y="42.5" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">合计大写</text>
    <text name="txtTotalBig1" x="60.25" y="42.5" width="62.25" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mTotalBig]</text>
    <text name="lblPlace91" x="122.5" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig91" x="122.5" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig9]</text>
    <text name="lblPlace81" x="129" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig81" x="129" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig8]</text>
    <text name="lblPlace71" x="135.5" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">万</text>
    <text name="txtTotalBig71" x="135.5" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig7]</text>
    <text name="lblPlace61" x="142" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">仟</text>
    <text name="txtTotalBig61" x="142" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig6]</text>
    <text name="lblPlace51" x="148.5" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">佰</text>
    <text name="txtTotalBig51" x="148.5" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig5]</text>
    <text name="lblPlace41" x="155" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">拾</text>
    <text name="txtTotalBig41" x="155" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig4]</text>
    <text name="lblPlace31" x="161.5" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">元</text>
    <text name="txtTotalBig31" x="161.5" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig3]</text>
    <text name="lblPlace21" x="168" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">角</text>
    <text name="txtTotalBig21" x="168" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig2]</text>
    <text name="lblPlace11" x="174.5" y="36" width="6.5" height="6.5" color="#1f3a68" align="center" valign="middle" borders="all" line-color="#1f3a68">分</text>
    <text name="txtTotalBig11" x="174.5" y="42.5" width="6.5" height="6.5" font="Noto Serif CJK SC" size="10" bold="true" align="center" valign="middle" borders="all" line-color="#1f3a68">[d.mTotalBig1]</text>
    <rectangle name="rcMoney1" x="0" y="23" width="181" height="26" line-width="0.5" line-color="#1f3a68"/>
    <text name="lblGuestIndex" x="0" y="51" width="8" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">序号</text>
    <text name="lblGuestName" x="8" y="51" width="17" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">客人姓名</text>
    <text name="lblGuestPhone" x="25" y="51" width="25.5" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">联系电话</text>
    <text name="lblGuestIDCard" x="50.5" y="51" width="39" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">身份证号</text>
    <text name="lblGuestPlateNo" x="89.5" y="51" width="20" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">车牌号码</text>
    <text name="lblGuestAddress" x="109.5" y="51" width="60.5" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">常住地址</text>
    <text name="lblGuestVIP" x="170" y="51" width="11" height="6" color="#1f3a68" align="center" valign="middle" shrink="true" borders="all" line-color="#1f3a68" fill="#eef2f8">VIP</text>
    <text name="mmLian1" x="183" y="23" width="7" height="28" size="9.5" bold="true" color="#1f3a68" align="center" valign="middle" vertical="true"/>
  </band>
  <band type="detail" height="5.6">
    <text name="txtGuestIndex" x="0" y="0" width="8" height="5.6" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dIndex]</text>
    <text name="txtGuestName" x="8" y="0" width="17" height="5.6" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dName]</text>
    <text name="txtGuestPhone" x="25" y="0" width="25.5" height="5.6" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dPhone]</text>
    <text name="txtGuestIDCard" x="50.5" y="0" width="39" height="5.6" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dIDCard]</text>
    <text name="txtGuestPlateNo" x="89.5" y="0" width="20" height="5.6" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dPlateNo]</text>
    <text name="txtGuestAddress" x="109.5" y="0" width="60.5" height="5.6" valign="middle" wrap="true" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dAddress]</text>
    <text name="txtGuestVIP" x="170" y="0" width="11" height="5.6" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.dVIP]</text>
  </band>
  <band type="page-footer" height="4.8">
    <text name="txtPage" x="141" y="0" width="40" height="4.8" size="7.5" color="#4d4d4d" align="right" valign="bottom">第 [Page] 页 / 共 [Pages] 页</text>
  </band>
  <band type="report-footer" height="27.5">
    <text name="lblRemark" x="0" y="0" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">备注</text>
    <text name="txtRemark" x="15" y="0" width="120.75" height="6.5" size="9.5" valign="middle" wrap="true" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mRemark]</text>
    <text name="lblPayee" x="135.75" y="0" width="15" height="6.5" color="#1f3a68" align="center" valign="middle" shrink="true" padding="0.3" borders="all" line-color="#1f3a68">收款人</text>
    <text name="txtPayee" x="150.75" y="0" width="30.25" height="6.5" size="9.5" align="center" valign="middle" shrink="true" padding="1" borders="all" line-color="#1f3a68">[d.mPayee]</text>
    <text name="txtGuestSign" x="0" y="10.42" width="17.78" height="5.08" color="#1f3a68" valign="bottom">客人签字：</text>
    <line name="lnGuestSign" x="17.78" y="15.5" width="64.72" height="0" line-color="#1f3a68"/>
    <text name="txtPayeeSign" x="90.5" y="10.42" width="27.31" height="5.08" color="#1f3a68" valign="bottom">收款人（盖章）：</text>
    <line name="lnPayeeSign" x="117.81" y="15.5" width="63.19" height="0" line-color="#1f3a68"/>
    <text name="txtBottomRemark" x="0" y="18.5" width="181" height="9" size="8" color="#4d4d4d" wrap="true" shrink="true">[s.BottomRemark]</text>
  </band>
</report>
